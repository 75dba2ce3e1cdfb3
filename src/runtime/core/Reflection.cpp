/*
 * Keeps a process-wide table of component types and turns parsed data nodes into numbers,
 * booleans, colours and object references. A type is added with a builder, which runs at the first
 * lookup that reaches it; by then any type the builder itself looks up must have been added. The
 * parsing helpers only return success or failure, while the colour codec and the reference
 * resolver also report errors, with the offending node, through the load context.
 */
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "platform/Registry.h"

namespace {

struct Registration {
    std::string name;
    TypeRegistry::Builder builder;
    std::unique_ptr<TypeInfo> info;  // built on first use, once every registration has run
    // Set while the builder runs, so a chain of lookups that leads back to this type throws
    // instead of recursing without end.
    bool building = false;
};

// Names lead to a type index and only byType holds the registration, so both kinds of lookup share
// one TypeInfo. The transparent std::less<> lets byName be searched with a string_view.
struct Registry {
    std::map<std::type_index, Registration> byType;
    std::map<std::string, std::type_index, std::less<>> byName;
};

// Constructed at the first call, so registrations made during static initialization work in
// whatever order the source files are initialized.
Registry& GetRegistry() {
    static Registry registry;
    return registry;
}

const TypeInfo* Build(Registration& r) {
    if (!r.info) {
        if (r.building) throw std::logic_error("component type '" + r.name + "' lists itself as its base");
        r.building = true;
        auto info = std::make_unique<TypeInfo>();
        info->name = r.name;
        r.builder(*info);
        // Stored only once the builder has finished, so a nested lookup can't receive a
        // half-filled TypeInfo.
        r.info = std::move(info);
        r.building = false;
    }
    return r.info.get();
}

}  // namespace

// emplace keeps the first entry for a name or type that is already present, and the result is true
// either way.
bool TypeRegistry::Add(std::type_index type, std::string name, Builder builder) {
    Registry& registry = GetRegistry();
    // Must come before the next line, which moves the name away.
    registry.byName.emplace(name, type);
    registry.byType.emplace(type, Registration{std::move(name), builder, nullptr});
    return true;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) {
    Registry& registry = GetRegistry();
    auto it = registry.byName.find(name);
    return it == registry.byName.end() ? nullptr : Find(it->second);
}

const TypeInfo* TypeRegistry::Find(std::type_index type) {
    Registry& registry = GetRegistry();
    auto it = registry.byType.find(type);
    return it == registry.byType.end() ? nullptr : Build(it->second);
}

// Builds whatever is not built yet. The order follows type_index, not the names.
std::vector<const TypeInfo*> TypeRegistry::All() {
    std::vector<const TypeInfo*> all;
    for (auto& [type, registration] : GetRegistry().byType) all.push_back(Build(registration));
    return all;
}

// ---- scalar parsing ------------------------------------------------------------------------------

bool FieldParse::Number(const DataNode& n, double& out) {
    // Quoted text is a string even when it looks like a number.
    if (!n.IsScalar() || n.quoted || n.scalar.empty()) return false;
    const char* begin = n.scalar.c_str();
    char* end = nullptr;
    out = std::strtod(begin, &end);
    // The whole text must be consumed, so "12px" fails; the finite check turns away "inf", "nan"
    // and overflow such as 1e999. By then out has been written, so callers must go by the result.
    return end == begin + n.scalar.size() && std::isfinite(out);
}

// A missing bound is open, and only the minimum can be exclusive. With an exclusive minimum of 0
// and a maximum of 1, the value 0 fails and why becomes "(0.000000, 1.000000]".
bool FieldParse::InRange(double v, const FieldInfo& field, std::string& why) {
    const bool aboveMin = !field.min || (field.minExclusive ? v > *field.min : v >= *field.min);
    const bool belowMax = !field.max || v <= *field.max;
    if (aboveMin && belowMax) return true;
    why = (field.minExclusive ? "(" : "[") + (field.min ? std::to_string(*field.min) : "-inf") + ", " +
          (field.max ? std::to_string(*field.max) + "]" : "inf)");
    return false;
}

bool FieldParse::Bool(const DataNode& n, bool& out) {
    if (!n.IsScalar() || n.quoted) return false;
    if (n.scalar == "true") return out = true, true;
    if (n.scalar == "false") return out = false, true;
    return false;
}

// %g keeps six significant digits, so a float 0.1 widened to double prints as 0.1 rather than its
// long expansion.
std::string FieldParse::Shortest(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", v);
    return text;
}

std::string FieldParse::ShowFloats(std::initializer_list<float> values) {
    std::string text;
    for (const float v : values) text += (text.empty() ? "" : ", ") + Shortest(static_cast<double>(v));
    return "[" + text + "]";
}

// Tells a number too large for a float, such as 1e39, from other malformed input. It looks at the
// node and its direct children, and null means the cause lies elsewhere.
const DataNode* FieldParse::BeyondFloat(const DataNode& n) {
    double v = 0;
    if (Number(n, v)) return FitsIn<float>(v) ? nullptr : &n;
    for (const DataNode& item : n.items)
        if (Number(item, v) && !FitsIn<float>(v)) return &item;
    for (const auto& [key, item] : n.entries)
        if (Number(item, v) && !FitsIn<float>(v)) return &item;
    return nullptr;
}

// On failure the leading elements of out may already be overwritten. For maps, keys must name no
// more than count entries, as out is filled once per key.
bool FieldParse::Floats(const DataNode& n, float* out, int count, std::initializer_list<const char*> keys) {
    double v = 0;
    if (n.IsList()) {
        if (static_cast<int>(n.items.size()) != count) return false;
        for (int i = 0; i < count; ++i) {
            if (!Number(n.items[static_cast<size_t>(i)], v) || !FitsIn<float>(v)) return false;
            out[i] = static_cast<float>(v);
        }
        return true;
    }
    if (n.IsMap()) {
        int i = 0;
        for (const char* key : keys) {
            const DataNode* item = n.Find(key);
            if (!item || !Number(*item, v) || !FitsIn<float>(v)) return false;
            out[i++] = static_cast<float>(v);
        }
        // Every key was found, so a differing entry count means the map holds extra ones.
        return static_cast<int>(n.entries.size()) == count;
    }
    // A single number for a vector means the same value on every axis (a uniform scale).
    if (Number(n, v) && FitsIn<float>(v)) {
        for (int i = 0; i < count; ++i) out[i] = static_cast<float>(v);
        return count > 1;
    }
    return false;
}

bool FieldCodec<Rgba>::Load(Rgba& out, const DataNode& n, LoadContext& ctx, const FieldInfo&) {
    if (n.IsScalar() && n.scalar.size() >= 7 && n.scalar[0] == '#') {
        const std::string hex = n.scalar.substr(1);
        if ((hex.size() == 6 || hex.size() == 8) &&
            hex.find_first_not_of("0123456789abcdefABCDEF") == std::string::npos) {
            // Takes the offset of a digit pair: "#FF8000" gives 255, 128 and 0, so about 1, 0.502
            // and 0, with alpha 1.
            auto channel = [&](size_t i) {
                return static_cast<float>(std::strtol(hex.substr(i, 2).c_str(), nullptr, 16)) / 255.0f;
            };
            out = Rgba(channel(0), channel(2), channel(4), hex.size() == 8 ? channel(6) : 1.0f);
            return true;
        }
    }
    if (n.IsList() && (n.items.size() == 3 || n.items.size() == 4)) {
        // Alpha stays 1 when the list has three items.
        float v[4] = {0, 0, 0, 1};
        bool ok = true;
        for (size_t i = 0; i < n.items.size(); ++i) {
            double d = 0;
            ok = ok && FieldParse::Number(n.items[i], d) && FieldParse::FitsIn<float>(d);
            v[i] = ok ? static_cast<float>(d) : 0.0f;
        }
        if (ok) {
            out = Rgba(v[0], v[1], v[2], v[3]);
            return true;
        }
    }
    if (const DataNode* beyond = FieldParse::BeyondFloat(n)) {
        ctx.Error(*beyond, "value " + beyond->scalar + " is out of range for a float (" +
                               FieldParse::RangeOf<float>() + ")");
        return false;
    }
    ctx.Error(n, "expected a colour [r, g, b, a] or \"#RRGGBB\", got " + n.Describe());
    return false;
}

// ok becomes true only together with a non-null result; each failure reports one error.
SceneObject* RefResolve::Object(const DataNode& n, LoadContext& ctx, bool& ok) {
    ok = false;
    if (n.IsMap()) {
        const DataNode* name = n.Find("template");
        if (!name || !name->IsScalar() || n.entries.size() != 1) {
            ctx.Error(n, "expected an object path or {template: Name}, got " + n.Describe());
            return nullptr;
        }
        SceneObject* root = ctx.FindTemplate(name->scalar);
        if (!root) {
            ctx.Error(*name, "no template named '" + name->scalar + "'");
            return nullptr;
        }
        ok = true;
        return root;
    }
    if (!n.IsScalar()) {
        ctx.Error(n, "expected an object path, got " + n.Describe());
        return nullptr;
    }
    SceneObject* object = ctx.ResolveObject(n.scalar);
    if (!object) {
        ctx.Error(n, "reference to nothing: no object at path '" + n.scalar + "'");
        return nullptr;
    }
    ok = true;
    return object;
}
