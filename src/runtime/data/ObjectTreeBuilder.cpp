/*
 * Creates objects from the entries of a data file, then fills in and checks their components.
 * Building recurses from BuildList through BuildEntry and FillPlain into the children; it creates
 * components at once but queues their fields and the overrides as jobs, which SetFields works off
 * later. `_origins` remembers which entry last spoke for a component, so that CheckRequired can
 * point at a place in the file. Jobs and origins are plain pointers, so the parsed nodes and the
 * objects must stay alive until the last pass is over. Errors are reported at the context's
 * current place, which is why SetPlace comes before the steps that may fail.
 */
#include "runtime/data/ObjectTreeBuilder.h"

#include <string>
#include <string_view>
#include <vector>

#include "platform/Registry.h"
#include "platform/SceneObject.h"
#include "platform/Transform.h"
#include "platform/World.h"
#include "runtime/data/DataContext.h"
#include "runtime/data/DataLibrary.h"
#include "runtime/data/KnownKeys.h"

namespace {
constexpr std::string_view ObjectKeys[] = {"name",     "tag",   "active",     "position",
                                           "rotation", "scale", "components", "children"};
// An instance takes no 'components' or 'children': its content comes from the template and is
// changed through 'overrides'.
constexpr std::string_view InstanceKeys[] = {"template", "name",     "tag",   "active",
                                             "position", "rotation", "scale", "overrides"};
constexpr std::string_view OverrideKeys[] = {"object", "component", "fields"};

// A missing, empty or non-scalar name gives null, so callers treat the three alike.
const std::string* NameOf(const DataNode& entry) {
    const DataNode* name = entry.Find("name");
    return name && name->IsScalar() && !name->scalar.empty() ? &name->scalar : nullptr;
}

template <class T>
bool ReadValue(const DataNode& node, T& out, DataContext& context) {
    // No component field stands behind these values, so the codec gets a blank description.
    static const FieldInfo AnyField;
    return FieldCodec<T>::Load(out, node, context, AnyField);
}
}  // namespace

// ---- pass one: objects, components, instances ----------------------------------------------------

void ObjectTreeBuilder::BuildList(const DataNode& list, Transform* parent) {
    // A key with nothing after it, such as a bare 'children:', counts as an empty list.
    if (list.IsNull()) return;
    if (!list.IsList()) {
        _context.SetPlace(parent ? &parent->GetSceneObject() : nullptr);
        _context.Error(list, "expected a list of object entries, got " + list.Describe());
        return;
    }
    // A refused entry returns null and its siblings are still built.
    for (const DataNode& entry : list.items) BuildEntry(entry, parent);
}

// Null means that nothing was created. An object that is returned may still have errors, which the
// context holds.
SceneObject* ObjectTreeBuilder::BuildEntry(const DataNode& entry, Transform* parent) {
    const std::string* name = entry.IsMap() ? NameOf(entry) : nullptr;
    const DataNode* templateName = entry.IsMap() ? entry.Find("template") : nullptr;
    const bool instance = templateName != nullptr;
    // A copy keeps its template's name unless the entry renames it.
    const std::string shown = name                                   ? *name
                              : instance && templateName->IsScalar() ? templateName->scalar
                                                                     : "?";
    // The place is set before the entry's shape is checked, so even an entry that is not a map is
    // reported under its parent, with '?' for its name.
    _context.SetPlace(_context.PathFor(parent, shown));
    if (!entry.IsMap()) {
        _context.Error(entry, "expected an object entry (a map), got " + entry.Describe());
        return nullptr;
    }
    CheckEntryKeys(entry, instance);
    if (instance) return BuildInstance(entry, parent);
    std::string why;
    // Room is reserved before the object is created, so a refusal leaves nothing to undo; the
    // entry's children are skipped with it.
    if (!_context.Library().ReserveObjects(1, "", why)) {
        _context.Error(entry, why);
        return nullptr;
    }
    // Without a name the object is still built, so that the rest of its entry is checked too.
    if (!name) _context.Error(entry, "an object entry needs a 'name'");
    SceneObject* object = SceneObject::Create(name ? *name : "?", parent);
    // Objects with a parent are reached through their root, so they are not listed themselves.
    if (!parent) _context.AddRoot(*object);
    FillPlain(*object, entry);
    return object;
}

// The caller creates the object and adds it to the roots. The entry's 'name' is accepted as a key
// but not applied, so the object keeps the name it came with.
void ObjectTreeBuilder::BuildOnto(SceneObject& object, const DataNode& entry) {
    _context.SetPlace(&object);
    if (!entry.IsMap()) {
        _context.Error(entry, "expected an object entry (a map), got " + entry.Describe());
        return;
    }
    CheckEntryKeys(entry, false);
    FillPlain(object, entry);
}

void ObjectTreeBuilder::CheckEntryKeys(const DataNode& entry, bool instance) {
    if (instance)
        KnownKeys::Check(entry, "in a template instance", InstanceKeys, _context);
    else
        KnownKeys::Check(entry, "in an object entry", ObjectKeys, _context);
}

SceneObject* ObjectTreeBuilder::BuildInstance(const DataNode& entry, Transform* parent) {
    // BuildEntry comes here only after finding 'template', so the lookup cannot give null.
    const DataNode& templateName = *entry.Find("template");
    if (!templateName.IsScalar() || templateName.scalar.empty()) {
        _context.Error(templateName, "expected a template name, got " + templateName.Describe());
        return nullptr;
    }
    std::string why;
    // The error list is passed along for problems met while getting the template; `why` is then
    // reported at this entry, which shows who asked for it.
    SceneObject* original =
        _context.Library().TemplateForInstance(templateName.scalar, _context.Errors(), why);
    if (!original) {
        _context.Error(templateName, why);
        return nullptr;
    }
    size_t size = 0;
    // The lambda counts an object and then yields true to carry on. A template of one root and
    // three children reserves 4, and ten instances of it reserve 40.
    original->VisitSubtree(true, [&size](const SceneObject&) { return ++size, true; });
    if (!_context.Library().ReserveObjects(size, templateName.scalar, why)) {
        _context.Error(templateName, why);
        return nullptr;
    }
    SceneObject* copy = parent ? Instantiate(*original, parent, false) : Instantiate(*original);
    if (const std::string* name = NameOf(entry)) copy->SetName(*name);
    if (!parent) _context.AddRoot(*copy);
    // Applied after copying, so the entry's values replace the template's and whatever the entry
    // leaves out stays as the template had it.
    ApplyCommon(*copy, entry);
    // The copied components were written in the template's file, so for this file the instance
    // entry is the nearest place to report. ApplyOverride replaces it for a component it touches.
    copy->VisitSubtree(true, [&](const SceneObject& o) {
        for (const auto& c : o.Components()) _origins[c.get()] = &entry;
        return true;
    });
    // Overrides wait for the second pass like other fields, since their values may refer to
    // objects not built yet.
    if (const DataNode* overrides = entry.Find("overrides")) _overrideJobs.push_back({copy, overrides});
    return copy;
}

void ObjectTreeBuilder::FillPlain(SceneObject& object, const DataNode& entry) {
    ApplyCommon(object, entry);
    if (const DataNode* components = entry.Find("components")) AddComponents(object, *components);
    // This closes the recursion: the children go through BuildList with this object as their
    // parent.
    if (const DataNode* children = entry.Find("children")) BuildList(*children, &object.GetTransform());
}

// Shared by plain objects and instances. An absent key leaves the object as it is, and a value
// that fails to load is reported without being set.
void ObjectTreeBuilder::ApplyCommon(SceneObject& object, const DataNode& entry) {
    Transform& t = object.GetTransform();
    if (const DataNode* tag = entry.Find("tag")) {
        _context.SetPlace(&object, "", "tag");
        if (tag->IsScalar() && !tag->scalar.empty())
            object.SetTag(tag->scalar);
        else
            _context.Error(*tag, "expected a tag, got " + tag->Describe());
    }
    bool active = true;
    if (const DataNode* node = entry.Find("active")) {
        _context.SetPlace(&object, "", "active");
        if (ReadValue(*node, active, _context)) object.SetActive(active);
    }
    Vec3 v;
    if (const DataNode* node = entry.Find("position")) {
        _context.SetPlace(&object, "", "position");
        if (ReadValue(*node, v, _context)) t.SetLocalPosition(v);
    }
    Quat q;
    if (const DataNode* node = entry.Find("rotation")) {
        _context.SetPlace(&object, "", "rotation");
        if (ReadValue(*node, q, _context)) t.SetLocalRotation(q);
    }
    if (const DataNode* node = entry.Find("scale")) {
        _context.SetPlace(&object, "", "scale");
        if (ReadValue(*node, v, _context)) t.SetLocalScale(v);
    }
}

void ObjectTreeBuilder::AddComponents(SceneObject& object, const DataNode& list) {
    if (list.IsNull()) return;
    if (!list.IsList()) {
        _context.SetPlace(&object, "", "components");
        _context.Error(list, "expected a list of components, got " + list.Describe());
        return;
    }
    for (const DataNode& entry : list.items) AddComponent(object, entry);
}

// Looks at 'type' alone; the other keys of the entry are fields and wait for SetFields. When the
// type is missing or unknown they go unchecked, as there is no type description to check them
// against.
void ObjectTreeBuilder::AddComponent(SceneObject& object, const DataNode& entry) {
    _context.SetPlace(&object);
    const DataNode* type = entry.IsMap() ? entry.Find("type") : nullptr;
    if (!type || !type->IsScalar() || type->scalar.empty()) {
        _context.Error(entry, "a component entry starts with 'type: ClassName'");
        return;
    }
    _context.SetPlace(&object, type->scalar);
    // Refused before the registry is asked, so that an object cannot be given a second Transform.
    if (type->scalar == "Transform") {
        _context.Error(
            *type, "every object has its Transform already; give the object position, rotation and scale");
        return;
    }
    const TypeInfo* info = TypeRegistry::Find(type->scalar);
    if (!info) {
        _context.Error(*type, "unknown component type '" + type->scalar + "'");
        return;
    }
    Component* component = object.AddComponent(info->create());
    // The whole entry is queued, 'type' included, and ApplyFields steps over that key.
    _fieldJobs.push_back({&object, component, &entry});
    _origins[component] = &entry;
}

// ---- pass two: fields ----------------------------------------------------------------------------

void ObjectTreeBuilder::SetFields() {
    for (const FieldJob& job : _fieldJobs) ApplyFields(*job.holder, *job.component, *job.fields);
    for (const OverrideJob& job : _overrideJobs) ApplyOverrides(job);
}

// Serves both component entries and the 'fields' map of an override. The component must have type
// info, since the pointer is used unchecked.
void ObjectTreeBuilder::ApplyFields(SceneObject& holder, Component& component, const DataNode& fields) {
    const TypeInfo& info = *component.GetTypeInfo();
    for (const auto& [key, value] : fields.entries) {
        if (key == "type") continue;
        _context.SetPlace(&holder, info.name, key);
        const FieldInfo* field = info.FindField(key);
        if (!field) {
            // The accepted keys are taken from the type's registered fields, so the message
            // follows the class without a list to maintain here.
            std::vector<std::string_view> takes = {"type"};
            for (const FieldInfo& f : info.fields) takes.push_back(f.name);
            _context.ErrorAtKey(value, KnownKeys::Unknown(key, "in a component of type " + info.name, takes));
            continue;
        }
        // The field's own loader converts the value and gets the context to report to; a failure
        // does not keep the remaining fields from being loaded.
        field->load(component, value, _context, *field);
    }
}

void ObjectTreeBuilder::ApplyOverrides(const OverrideJob& job) {
    _context.SetPlace(job.instance, "", "overrides");
    if (job.overrides->IsNull()) return;
    if (!job.overrides->IsList()) {
        _context.Error(*job.overrides, "expected a list of overrides, got " + job.overrides->Describe());
        return;
    }
    for (const DataNode& entry : job.overrides->items) ApplyOverride(*job.instance, entry);
}

void ObjectTreeBuilder::ApplyOverride(SceneObject& instance, const DataNode& entry) {
    // Set anew for each override, because the one before it may have moved the place to another
    // object or field.
    _context.SetPlace(&instance, "", "overrides");
    if (!entry.IsMap()) {
        _context.Error(entry,
                       "expected {object: path, component: Type, fields: {...}}, got " + entry.Describe());
        return;
    }
    KnownKeys::Check(entry, "in an override", OverrideKeys, _context);
    const DataNode* path = entry.Find("object");
    // Without an 'object' key the path looked up is ".".
    const std::string where = path && path->IsScalar() ? path->scalar : ".";
    SceneObject* target = DataContext::Below(instance, where);
    if (!target) {
        _context.Error(path ? *path : entry, "no object at '" + where + "' inside this instance");
        return;
    }
    const DataNode* type = entry.Find("component");
    const DataNode* fields = entry.Find("fields");
    if (!type || !type->IsScalar()) {
        _context.Error(type ? *type : entry, "an override names the component whose fields it changes");
        return;
    }
    Component* component = nullptr;
    // The first living component whose type name matches exactly is taken. Where an object has two
    // of the same type, the second cannot be reached by an override.
    for (const auto& c : target->Components())
        if (!component && !c->IsDestroyed() && c->GetTypeInfo() && c->GetTypeInfo()->name == type->scalar)
            component = c.get();
    if (!component) {
        _context.SetPlace(target, type->scalar);
        _context.Error(*type, "'" + target->Name() + "' has no component '" + type->scalar + "'");
        return;
    }
    // From here on, problems with this component point at the override instead of the instance
    // entry. If several overrides name it, the last one counts.
    _origins[component] = &entry;
    // An override without fields is accepted and changes nothing.
    if (!fields || fields->IsNull()) return;
    if (!fields->IsMap()) {
        _context.SetPlace(target, type->scalar);
        _context.Error(*fields, "expected a map of fields, got " + fields->Describe());
        return;
    }
    ApplyFields(*target, *component, *fields);
}

// ---- pass three: required values -----------------------------------------------------------------

void ObjectTreeBuilder::CheckRequired() {
    // Walks the finished objects and not the entries, so components that came in with a template
    // copy are checked as well.
    for (SceneObject* root : _context.Roots()) {
        root->VisitSubtree(true, [&](const SceneObject& object) {
            for (const auto& c : object.Components()) {
                const TypeInfo* info = c->GetTypeInfo();
                if (!info || c->IsDestroyed()) continue;
                for (const FieldInfo& field : info->fields) {
                    // Passed over are optional fields, fields whose type offers no way to tell
                    // whether they are set, and those that hold a value.
                    if (!field.required || !field.isSet || field.isSet(*c)) continue;
                    auto origin = _origins.find(c.get());
                    _context.SetPlace(_context.PathOf(object), info->name, field.name);
                    // Stands in for the entry of a component that has none recorded.
                    const DataNode fallback;
                    _context.Error(origin != _origins.end() ? *origin->second : fallback,
                                   "missing required reference: '" + field.name + "' must name something");
                }
                // Runs even when a required field was just reported missing, so a type's checks
                // must cope with unset fields.
                RunChecks(object, *c, *info);
            }
            return true;
        });
    }
}

// ---- whole-component checks --------------------------------------------------------------------

namespace {
// Points a check's problem at the field's own line where the entry gives the field.
class FieldReport final : public ValidationReport {
public:
    // Context and type info are held by reference; the report lives no longer than the RunChecks
    // call that makes it.
    FieldReport(DataContext& context, std::string objectPath, const TypeInfo& info, const DataNode* origin)
        : _context(context), _objectPath(std::move(objectPath)), _info(info), _origin(origin) {}

    void Error(std::string_view fieldName, std::string message) override {
        _context.SetPlace(_objectPath, _info.name, std::string(fieldName));
        // A component entry {type: Door, speed: 3} has 'speed' at its top, while an override
        // {component: Door, fields: {speed: 3}} has it one level down, so both places are searched
        // in that order.
        const DataNode* at = _origin ? _origin->Find(fieldName) : nullptr;
        if (!at && _origin) {
            const DataNode* fields = _origin->Find("fields");  // an override entry
            at = fields ? fields->Find(fieldName) : nullptr;
        }
        const DataNode fallback;
        // Falls back step by step: the field's value, then the entry as a whole, then an empty
        // node.
        _context.Error(at ? *at : (_origin ? *_origin : fallback), std::move(message));
    }

private:
    DataContext& _context;
    std::string _objectPath;
    const TypeInfo& _info;
    const DataNode* _origin;
};
}  // namespace

void ObjectTreeBuilder::RunChecks(const SceneObject& object, const Component& component,
                                  const TypeInfo& info) {
    // Leaves before the path is put together, which types without checks have no use for.
    if (info.checks.empty()) return;
    auto origin = _origins.find(&component);
    FieldReport report(_context, _context.PathOf(object), info,
                       origin != _origins.end() ? origin->second : nullptr);
    // One report serves the whole list, and a check that finds a problem does not stop those after
    // it.
    for (const ComponentCheck& check : info.checks) check(component, report);
}
