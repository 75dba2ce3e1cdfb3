#pragma once
#include <charconv>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "platform/Component.h"
#include "platform/Data.h"
#include "platform/EnumNames.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/RegistryFwd.h"
#include "platform/SceneObject.h"

// Every component type registers its fields once, by their code names. The data loader sets them
// from data files, and cloning copies them (references into the cloned tree are re-pointed at the
// copies). State that is not a registered field starts from the class defaults in a copy.

// What a field reader may ask of the loader.
class LoadContext {
public:
    virtual ~LoadContext() = default;
    // Reports a problem at `at`; the loader adds file, line, object path and field.
    virtual void Error(const DataNode& at, std::string message) = 0;
    // Reports a problem with the key that `value` is written under, at the key (a key that the
    // place does not take).
    virtual void ErrorAtKey(const DataNode& value, std::string message) = 0;
    // The object at a '/'-separated path from the root of the file being loaded ("." is the object
    // that holds the field); null when the path names nothing.
    virtual SceneObject* ResolveObject(std::string_view path) = 0;
    // The root of a template by name; null when there is none.
    virtual SceneObject* FindTemplate(std::string_view name) = 0;
    // A named asset of a kind ("Material", "Picture", ...); null when there is none.
    virtual std::shared_ptr<void> FindAsset(std::string_view kind, std::string_view name) = 0;
};

class CloneContext {
public:
    virtual ~CloneContext() = default;
    // The copy of `original` when it lies in the cloned tree, else `original` itself.
    virtual Object* Remap(Object* original) const = 0;
};

struct FieldInfo {
    std::string name;
    std::string typeName;
    bool required = false;
    std::optional<double> min;
    std::optional<double> max;
    bool minExclusive = false;  // the value must lie above min, not at it
    std::function<bool(Component&, const DataNode&, LoadContext&, const FieldInfo&)> load;
    std::function<void(const Component&, Component&, const CloneContext&)> copy;
    // For required fields: whether the component holds a value (a reference that names something).
    std::function<bool(const Component&)> isSet;
    // The field's value as data would write it ("0.5", "[0, 1, 0]", "~"); for the data catalogue.
    std::function<std::string(const Component&)> show;
};

// What a whole-component check may report: a problem with one of its fields, by the field's name
// (the loader adds file, line and object path, pointing at that field where the data gives it).
class ValidationReport {
public:
    virtual ~ValidationReport() = default;
    virtual void Error(std::string_view fieldName, std::string message) = 0;
};

// A check over a loaded component's fields together (a value that must fit another field), run
// after every field of the file is set and every reference resolved.
using ComponentCheck = std::function<void(const Component&, ValidationReport&)>;

// A public method without arguments that data may call by name (animation events).
struct MethodInfo {
    std::string name;
    std::function<void(Component&)> call;
};

struct TypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    std::vector<FieldInfo> fields;  // base class fields first
    std::vector<MethodInfo> methods;
    std::vector<ComponentCheck> checks;  // base class checks first
    int executionOrder = 0;
    bool takesSteps = true;
    bool takesContacts = true;  // overrides a contact or trigger handler
    std::function<std::unique_ptr<Component>()> create;
    // Makes the component in place what `create` makes, with a new handle (a kept clone reused).
    void (*rebuild)(Component&) = nullptr;

    const FieldInfo* FindField(std::string_view fieldName) const {
        for (const FieldInfo& f : fields)
            if (f.name == fieldName) return &f;
        return nullptr;
    }
    const MethodInfo* FindMethod(std::string_view methodName) const {
        for (const MethodInfo& m : methods)
            if (m.name == methodName) return &m;
        return nullptr;
    }
};

namespace TypeRegistry {
using Builder = void (*)(TypeInfo&);
bool Add(std::type_index type, std::string name, Builder builder);
// Registered types by class name or by C++ type; null when not registered.
const TypeInfo* Find(std::string_view name);
const TypeInfo* Find(std::type_index type);
std::vector<const TypeInfo*> All();
}  // namespace TypeRegistry

template <class C>
const TypeInfo& TypeInfoOf() {
    const TypeInfo* info = TypeRegistry::Find(std::type_index(typeid(C)));
    if (!info) throw std::logic_error("component type is not registered");
    return *info;
}

// Whether a component type overrides any of the contact and trigger handlers, so that the physics
// can pass over objects that would hear nothing. A handler the check cannot see (one declared
// protected in the type) counts as overridden; one it sees resolve to Component's own does not.
template <class C>
struct ContactHandlers {
    template <class F>
    static constexpr bool Inherited(F) {
        return std::is_same_v<F, void (Component::*)(const ContactReport&)> ||
               std::is_same_v<F, void (Component::*)(SceneObject&)>;
    }
#define BR_CONTACT_HANDLER_CHECK(Handler)                  \
    template <class T>                                     \
    static constexpr bool Handler(int) requires requires { \
        &T::Handler;                                       \
    }                                                      \
    { return !Inherited(&T::Handler); }                    \
    template <class T>                                     \
    static constexpr bool Handler(...) {                   \
        return true;                                       \
    }
    BR_CONTACT_HANDLER_CHECK(OnContactBegin)
    BR_CONTACT_HANDLER_CHECK(OnContactPersist)
    BR_CONTACT_HANDLER_CHECK(OnContactEnd)
    BR_CONTACT_HANDLER_CHECK(OnTriggerEnter)
    BR_CONTACT_HANDLER_CHECK(OnTriggerStay)
    BR_CONTACT_HANDLER_CHECK(OnTriggerLeave)
#undef BR_CONTACT_HANDLER_CHECK
    static constexpr bool value = OnContactBegin<C>(0) || OnContactPersist<C>(0) || OnContactEnd<C>(0) ||
                                  OnTriggerEnter<C>(0) || OnTriggerStay<C>(0) || OnTriggerLeave<C>(0);
};

// Destroys the component and builds a default one of the same type in its place. A type that keeps
// buffers across reuse (so a reused copy allocates nothing) hands them over through
// ReleaseBuffers / AdoptBuffers; the adopted buffers are empty, only their room stays.
template <class C>
void RebuildInPlace(Component& component) {
    C& old = static_cast<C&>(component);
    if constexpr (requires(C & c) { c.ReleaseBuffers(); }) {
        auto buffers = old.ReleaseBuffers();
        old.~C();
        ::new (static_cast<void*>(&old)) C();
        old.AdoptBuffers(std::move(buffers));
    } else {
        old.~C();
        ::new (static_cast<void*>(&old)) C();
    }
}

template <class C>
void BuildTypeInfo(TypeInfo& info) {
    info.type = std::type_index(typeid(C));
    info.takesContacts = ContactHandlers<C>::value;
    info.create = [] { return std::unique_ptr<Component>(std::make_unique<C>()); };
    info.rebuild = &RebuildInPlace<C>;
    TypeBuilder<C> builder(info);
    C::Describe(builder);
}

// In the component's .cpp: REGISTER_COMPONENT(Character) — the class has a static
// `void Describe(TypeBuilder<Character>&)` listing its fields.
#define REGISTER_COMPONENT(Type)                           \
    [[maybe_unused]] static const bool Registered_##Type = \
        TypeRegistry::Add(typeid(Type), #Type, &BuildTypeInfo<Type>)

// ---- Reading and copying field values ------------------------------------------------------------

// A value as data writes it, for codecs that can say (others answer "-").
template <class T>
std::string ShowValue(const T& value) {
    if constexpr (requires { FieldCodec<T>::Show(value); })
        return FieldCodec<T>::Show(value);
    else
        return "-";
}

namespace FieldParse {
std::string Shortest(double v);                               // "3.40282e+38"
std::string ShowFloats(std::initializer_list<float> values);  // "[0, 1, 0]"

// Whether a finite double lies within what T can hold (an integer type: after dropping a
// fraction; a float type: without becoming infinite).
template <class T>
bool FitsIn(double v) {
    if constexpr (std::is_integral_v<T>) {
        // Both bounds are powers of two (or zero), exact as doubles.
        constexpr double below = static_cast<double>(std::numeric_limits<T>::min());
        constexpr double above = static_cast<double>(std::numeric_limits<T>::max() / 2 + 1) * 2.0;
        return v >= below && v < above;
    } else {
        return std::fabs(v) <= static_cast<double>(std::numeric_limits<T>::max());
    }
}
template <class T>
std::string RangeOf() {
    if constexpr (std::is_integral_v<T>)
        return std::to_string(std::numeric_limits<T>::min()) + " to " +
               std::to_string(std::numeric_limits<T>::max());
    else
        return "at most " + Shortest(static_cast<double>(std::numeric_limits<T>::max())) + " either way";
}
// The first number in n (or one level inside it) that no float can hold; null when there is none.
const DataNode* BeyondFloat(const DataNode& n);

bool Number(const DataNode& n, double& out);
bool Bool(const DataNode& n, bool& out);
bool Floats(const DataNode& n, float* out, int count, std::initializer_list<const char*> keys);
// Whether `v` lies within the field's bounds; if not, `why` names them.
bool InRange(double v, const FieldInfo& field, std::string& why);
}  // namespace FieldParse

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>>> {
    static std::string TypeName() { return std::is_integral_v<T> ? "integer" : "number"; }
    static bool Load(T& out, const DataNode& n, LoadContext& ctx, const FieldInfo& field) {
        double v = 0;
        if (!FieldParse::Number(n, v)) {
            ctx.Error(n, "expected " + TypeName() + ", got " + n.Describe());
            return false;
        }
        // Checked before any conversion: a value the type cannot hold has no defined conversion.
        if (!FieldParse::FitsIn<T>(v)) {
            ctx.Error(n, "value " + DataNode::Excerpt(n.scalar) + " is out of range for " +
                             (std::is_integral_v<T> ? "an integer" : "a float") + " (" +
                             FieldParse::RangeOf<T>() + ")");
            return false;
        }
        if constexpr (std::is_integral_v<T>) {
            if (v != std::trunc(v)) {
                ctx.Error(n, "expected an integer, got " + n.Describe());
                return false;
            }
        }
        if (std::string range; !FieldParse::InRange(v, field, range)) {
            ctx.Error(n, "value " + DataNode::Excerpt(n.scalar) + " is out of range " + range);
            return false;
        }
        out = static_cast<T>(v);
        return true;
    }
    static void Copy(const T& src, T& dst, const CloneContext&) { dst = src; }
    static std::string Show(const T& v) {
        if constexpr (std::is_integral_v<T>)
            return std::to_string(v);
        else
            return FieldParse::Shortest(static_cast<double>(v));
    }
};

template <>
struct FieldCodec<bool> {
    static std::string TypeName() { return "bool"; }
    static bool Load(bool& out, const DataNode& n, LoadContext& ctx, const FieldInfo&) {
        if (!FieldParse::Bool(n, out)) {
            ctx.Error(n, "expected true or false, got " + n.Describe());
            return false;
        }
        return true;
    }
    static void Copy(const bool& src, bool& dst, const CloneContext&) { dst = src; }
    static std::string Show(bool v) { return v ? "true" : "false"; }
};

template <>
struct FieldCodec<std::string> {
    static std::string TypeName() { return "text"; }
    static bool Load(std::string& out, const DataNode& n, LoadContext& ctx, const FieldInfo&) {
        if (n.IsNull()) {
            out.clear();
            return true;
        }
        if (!n.IsScalar()) {
            ctx.Error(n, "expected text, got " + n.Describe());
            return false;
        }
        out = n.scalar;
        return true;
    }
    static void Copy(const std::string& src, std::string& dst, const CloneContext&) { dst = src; }
    static std::string Show(const std::string& v) { return "\"" + v + "\""; }
};

template <class T, int N>
struct FloatTupleCodec {
    static bool Read(T& out, const DataNode& n, LoadContext& ctx, std::initializer_list<const char*> keys,
                     const char* what) {
        float values[N] = {};
        if (!FieldParse::Floats(n, values, N, keys)) {
            if (const DataNode* beyond = FieldParse::BeyondFloat(n))
                ctx.Error(*beyond, "value " + beyond->scalar + " is out of range for a float (" +
                                       FieldParse::RangeOf<float>() + ")");
            else
                ctx.Error(n, std::string("expected ") + what + ", got " + n.Describe());
            return false;
        }
        std::memcpy(&out, values, sizeof(values));
        return true;
    }
};

template <>
struct FieldCodec<Vec2> {
    static std::string TypeName() { return "Vec2"; }
    static bool Load(Vec2& out, const DataNode& n, LoadContext& ctx, const FieldInfo&) {
        return FloatTupleCodec<Vec2, 2>::Read(out, n, ctx, {"x", "y"}, "[x, y]");
    }
    static void Copy(const Vec2& src, Vec2& dst, const CloneContext&) { dst = src; }
    static std::string Show(const Vec2& v) { return FieldParse::ShowFloats({v.x, v.y}); }
};

template <>
struct FieldCodec<Vec3> {
    static std::string TypeName() { return "Vec3"; }
    static bool Load(Vec3& out, const DataNode& n, LoadContext& ctx, const FieldInfo&) {
        return FloatTupleCodec<Vec3, 3>::Read(out, n, ctx, {"x", "y", "z"}, "[x, y, z]");
    }
    static void Copy(const Vec3& src, Vec3& dst, const CloneContext&) { dst = src; }
    static std::string Show(const Vec3& v) { return FieldParse::ShowFloats({v.x, v.y, v.z}); }
};

// Rotations are written as Euler angles in degrees: [x, y, z].
template <>
struct FieldCodec<Quat> {
    static std::string TypeName() { return "rotation"; }
    static bool Load(Quat& out, const DataNode& n, LoadContext& ctx, const FieldInfo&) {
        Vec3 euler;
        if (!FloatTupleCodec<Vec3, 3>::Read(euler, n, ctx, {"x", "y", "z"}, "Euler angles [x, y, z]"))
            return false;
        out = Quat::Euler(euler.x, euler.y, euler.z);
        return true;
    }
    static void Copy(const Quat& src, Quat& dst, const CloneContext&) { dst = src; }
    static std::string Show(const Quat& q) {
        const Vec3 e = q.EulerAngles();
        return FieldParse::ShowFloats({e.x, e.y, e.z});
    }
};

// Colours: [r, g, b] or [r, g, b, a] in 0..1 (alpha 1 when left out), or "#RRGGBB" / "#RRGGBBAA".
template <>
struct FieldCodec<Rgba> {
    static std::string TypeName() { return "colour"; }
    static bool Load(Rgba& out, const DataNode& n, LoadContext& ctx, const FieldInfo&);
    static void Copy(const Rgba& src, Rgba& dst, const CloneContext&) { dst = src; }
    static std::string Show(const Rgba& c) { return FieldParse::ShowFloats({c.r, c.g, c.b, c.a}); }
};

// Enumerations are written by the names their EnumNames table gives them.
template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static std::string TypeName() { return "enumeration"; }
    static bool Load(E& out, const DataNode& n, LoadContext& ctx, const FieldInfo&) {
        if (const std::optional<E> value = n.IsScalar() ? EnumFromName<E>(n.scalar) : std::nullopt) {
            out = *value;
            return true;
        }
        ctx.Error(n, "expected one of " + EnumNameList<E>() + ", got " + n.Describe());
        return false;
    }
    static void Copy(const E& src, E& dst, const CloneContext&) { dst = src; }
    static std::string Show(const E& v) { return EnumName(v); }
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static std::string TypeName() { return "list of " + FieldCodec<T>::TypeName(); }
    static bool Load(std::vector<T>& out, const DataNode& n, LoadContext& ctx, const FieldInfo& field) {
        if (n.IsNull()) {
            out.clear();
            return true;
        }
        if (!n.IsList()) {
            ctx.Error(n, "expected a list, got " + n.Describe());
            return false;
        }
        std::vector<T> values(n.items.size());
        bool ok = true;
        for (size_t i = 0; i < n.items.size(); ++i)
            ok = FieldCodec<T>::Load(values[i], n.items[i], ctx, field) && ok;
        if (ok) out = std::move(values);
        return ok;
    }
    static void Copy(const std::vector<T>& src, std::vector<T>& dst, const CloneContext& ctx) {
        dst.resize(src.size());
        for (size_t i = 0; i < src.size(); ++i) FieldCodec<T>::Copy(src[i], dst[i], ctx);
    }
    static std::string Show(const std::vector<T>& v) {
        std::string text;
        for (const T& item : v) text += (text.empty() ? "" : ", ") + ShowValue(item);
        return "[" + text + "]";
    }
};

namespace RefResolve {
// Reads a reference node: "path/to/object" (from the file's root; "." for the holder) or
// {template: Name} for a template; reports and answers null when it names nothing.
SceneObject* Object(const DataNode& n, LoadContext& ctx, bool& ok);
}  // namespace RefResolve

template <class T>
struct FieldCodec<Ref<T>> {
    static std::string TypeName() { return "reference"; }
    static bool Load(Ref<T>& out, const DataNode& n, LoadContext& ctx, const FieldInfo&) {
        if (n.IsNull()) {
            out = nullptr;
            return true;
        }
        bool ok = true;
        SceneObject* object = RefResolve::Object(n, ctx, ok);
        if (!ok) return false;
        if constexpr (std::is_same_v<T, SceneObject>) {
            out = object;
        } else {
            T* target = object->GetComponent<T>();
            if (!target) {
                ctx.Error(n, "'" + object->Name() + "' has no component of the referenced type");
                return false;
            }
            out = target;
        }
        return true;
    }
    static void Copy(const Ref<T>& src, Ref<T>& dst, const CloneContext& ctx) {
        dst = static_cast<T*>(ctx.Remap(src.Get()));
    }
    static std::string Show(const Ref<T>& r) { return r ? "(set)" : "~"; }
};

// Named shared assets (materials, pictures, sounds, level looks). T declares
// `static constexpr const char* AssetKind = "Material";`.
template <class T>
struct FieldCodec<std::shared_ptr<T>> {
    static std::string TypeName() { return T::AssetKind; }
    static bool Load(std::shared_ptr<T>& out, const DataNode& n, LoadContext& ctx, const FieldInfo&) {
        if (n.IsNull()) {
            out.reset();
            return true;
        }
        if (!n.IsScalar()) {
            ctx.Error(n, std::string("expected the name of a ") + T::AssetKind + ", got " + n.Describe());
            return false;
        }
        auto asset = ctx.FindAsset(T::AssetKind, n.scalar);
        if (!asset) {
            ctx.Error(n, std::string("no ") + T::AssetKind + " named '" + n.scalar + "'");
            return false;
        }
        out = std::static_pointer_cast<T>(asset);
        return true;
    }
    static void Copy(const std::shared_ptr<T>& src, std::shared_ptr<T>& dst, const CloneContext&) {
        dst = src;
    }
    static std::string Show(const std::shared_ptr<T>& p) { return p ? "(set)" : "~"; }
};

template <class T>
struct IsSetCheck {
    static bool IsSet(const T&) { return true; }
};
template <class T>
struct IsSetCheck<Ref<T>> {
    static bool IsSet(const Ref<T>& r) { return static_cast<bool>(r); }
};
template <class T>
struct IsSetCheck<std::shared_ptr<T>> {
    static bool IsSet(const std::shared_ptr<T>& p) { return p != nullptr; }
};

template <class C>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : _info(info) {}

    template <class F, class Owner>
    TypeBuilder& Field(const char* name, F Owner::*member) {
        static_assert(std::is_base_of_v<Owner, C>, "field of another class");
        FieldInfo field;
        field.name = name;
        field.typeName = FieldCodec<F>::TypeName();
        field.load = [member](Component& c, const DataNode& n, LoadContext& ctx, const FieldInfo& self) {
            return FieldCodec<F>::Load(static_cast<C&>(c).*member, n, ctx, self);
        };
        field.copy = [member](const Component& src, Component& dst, const CloneContext& ctx) {
            FieldCodec<F>::Copy(static_cast<const C&>(src).*member, static_cast<C&>(dst).*member, ctx);
        };
        field.isSet = [member](const Component& c) {
            return IsSetCheck<F>::IsSet(static_cast<const C&>(c).*member);
        };
        field.show = [member](const Component& c) { return ShowValue(static_cast<const C&>(c).*member); };
        _info.fields.push_back(std::move(field));
        return *this;
    }
    // The last field must be given (a reference must name something).
    TypeBuilder& Required() {
        _info.fields.back().required = true;
        return *this;
    }
    // The last field's numeric value (or every element of a list) must lie in [min, max].
    TypeBuilder& Range(double min, double max) {
        _info.fields.back().min = min;
        _info.fields.back().max = max;
        return *this;
    }
    // The last field's numeric value must lie above `bound` (a size or radius that is divided by).
    TypeBuilder& Above(double bound) {
        _info.fields.back().min = bound;
        _info.fields.back().minExclusive = true;
        return *this;
    }
    // Takes over the fields (and execution order) of a registered base class.
    template <class B>
    TypeBuilder& Base() {
        static_assert(std::is_base_of_v<B, C>);
        const TypeInfo& base = TypeInfoOf<B>();
        _info.fields.insert(_info.fields.end(), base.fields.begin(), base.fields.end());
        _info.methods.insert(_info.methods.end(), base.methods.begin(), base.methods.end());
        _info.checks.insert(_info.checks.end(), base.checks.begin(), base.checks.end());
        _info.executionOrder = base.executionOrder;
        return *this;
    }
    // Lets data call a public method by name, e.g. an animation event "PlayOnDie".
    template <class Owner>
    TypeBuilder& Method(const char* name, void (Owner::*method)()) {
        static_assert(std::is_base_of_v<Owner, C>, "method of another class");
        _info.methods.push_back({name, [method](Component& c) { (static_cast<C&>(c).*method)(); }});
        return *this;
    }
    // A check of the loaded fields together, e.g. an index that must lie inside another field's list.
    TypeBuilder& Validate(std::function<void(const C&, ValidationReport&)> check) {
        _info.checks.push_back([check = std::move(check)](const Component& c, ValidationReport& report) {
            check(static_cast<const C&>(c), report);
        });
        return *this;
    }
    // The type never uses its frame, physics, after-frame or first-frame steps (its work is done by
    // a runtime system or by callers), so the frame loop skips it. Not inherited.
    TypeBuilder& TakesNoSteps() {
        _info.takesSteps = false;
        return *this;
    }
    // Steps of this type run before (lower) or after (higher) those of types with the default 0.
    TypeBuilder& ExecutionOrder(int order) {
        _info.executionOrder = order;
        return *this;
    }

private:
    TypeInfo& _info;
};
