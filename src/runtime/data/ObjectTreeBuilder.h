#pragma once
#include <unordered_map>
#include <vector>

class Component;
class DataContext;
class SceneObject;
class Transform;
struct DataNode;
struct TypeInfo;

// Builds the object entries of one file in three passes: every object, component and template
// instance first, then every field (so references to objects further down resolve), then the
// check that required fields hold a value. Problems go to the context; the caller decides what to
// keep.
class ObjectTreeBuilder {
public:
    explicit ObjectTreeBuilder(DataContext& context) : _context(context) {}

    // Pass one. Roots (null parent) are added to the context's roots.
    void BuildList(const DataNode& list, Transform* parent);
    SceneObject* BuildEntry(const DataNode& entry, Transform* parent);
    // The entry of an object that already exists (a template root).
    void BuildOnto(SceneObject& object, const DataNode& entry);
    // Pass two.
    void SetFields();
    // Pass three, over every object below the context's roots: required values, then each
    // component type's own checks of its fields together.
    void CheckRequired();

private:
    struct FieldJob {
        SceneObject* holder;
        Component* component;
        const DataNode* fields;
    };
    struct OverrideJob {
        SceneObject* instance;
        const DataNode* overrides;
    };

    void CheckEntryKeys(const DataNode& entry, bool instance);
    SceneObject* BuildInstance(const DataNode& entry, Transform* parent);
    void FillPlain(SceneObject& object, const DataNode& entry);
    void ApplyCommon(SceneObject& object, const DataNode& entry);
    void AddComponents(SceneObject& object, const DataNode& list);
    void AddComponent(SceneObject& object, const DataNode& entry);
    void ApplyFields(SceneObject& holder, Component& component, const DataNode& fields);
    void ApplyOverrides(const OverrideJob& job);
    void ApplyOverride(SceneObject& instance, const DataNode& entry);
    void RunChecks(const SceneObject& object, const Component& component, const TypeInfo& info);

    DataContext& _context;
    std::vector<FieldJob> _fieldJobs;
    std::vector<OverrideJob> _overrideJobs;
    // The entry each component came from, where a missing required value is reported.
    std::unordered_map<const Component*, const DataNode*> _origins;
};
