#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/SceneObject.h"
#include "platform/Scenes.h"
#include "runtime/core/Scheduler.h"

// Owns every scene object and runs the component steps in the order of the frame loop.
class ObjectWorld {
public:
    ObjectWorld();
    ~ObjectWorld();
    ObjectWorld(const ObjectWorld&) = delete;
    ObjectWorld& operator=(const ObjectWorld&) = delete;

    static ObjectWorld& Current();
    static bool HasCurrent();

    // The steps each component may take every frame; each has its own list of the components
    // that take it.
    enum class StepKind : uint8_t { PhysicsStep, Frame, AfterFrame };
    static constexpr size_t StepKinds = 3;
    static constexpr uint8_t StepBit(StepKind kind) { return uint8_t(1u << static_cast<unsigned>(kind)); }

    // ---- objects
    SceneObject* NewObject(std::string name, Transform* parent);
    void OnComponentAttached(Component& component);
    void OnParentChanged(SceneObject& object, bool wasActiveInHierarchy);
    void OnActiveSelfChanged(SceneObject& object, bool wasActiveInHierarchy);

    // Objects created inside a batch are built whole before any of their creation steps run.
    void BeginBatch();
    void EndBatch();

    // ---- scenes
    Scene* NewScene(int index, std::string name, bool live);
    void DeleteScene(Scene* scene);  // destroys its objects now
    Scene* ActiveScene() const { return _activeScene; }
    void SetActiveScene(Scene* scene) { _activeScene = scene; }
    Scene* DefaultScene() const { return _defaultScene; }
    Scene* TemplateStore() const { return _templateStore; }
    const std::vector<std::unique_ptr<Scene>>& Scenes() const { return _scenes; }
    // While set, new root objects go to this scene instead of the active one.
    void PushBuildTarget(Scene* scene) { _buildTargets.push_back(scene); }
    void PopBuildTarget() { _buildTargets.pop_back(); }
    // Moves a root (built in a staging scene) into `scene`; its creation steps run (batch aware).
    void Adopt(SceneObject& root, Scene* scene);
    std::vector<SceneObject*> RootsOf(const Scene* scene) const;

    // ---- cloning
    SceneObject* Clone(const SceneObject& original, Transform* parent);
    Component* Counterpart(const Component& original, const SceneObject& copyRoot) const;

    // ---- destruction
    void DestroyLater(SceneObject& object, double due);
    void DestroyNow(SceneObject& object);

    // ---- deferred calls and routines (the host runs them in the frame loop)
    Scheduler& Scheduling() { return _scheduler; }

    // ---- the frame loop's parts
    void RunFirstFrameSteps();
    void RunPhysicsSteps();
    void RunFrameSteps();
    void RunAfterFrameSteps();
    void RunDueDestructions(double now);
    void CollectGarbage();

    // Live components of live scenes in creation order, transforms left out.
    std::span<Component* const> LookupList();
    // Created, not destroyed, in a live scene and active in the hierarchy: the component plays.
    static bool IsLive(const Component& c);
    // Live, and of a type that takes steps.
    static bool CanStep(const Component& c);
    // Objects that exist, kept copies left out.
    size_t ObjectCount() const { return _objects.size() - _keptObjects; }
    // Destroyed copies of templates kept for reuse.
    size_t KeptCopies() const { return _kept.size(); }
    // Frees the kept copies (they go with the next collection), giving their memory back.
    void DropKeptCopies();
    // Builds kept copies of the template until `count` of them wait (those destroyed in this frame
    // count), so that as many copies can be made later without building one. The new ones are
    // built outside every scene: none of their steps runs and nothing else sees them. For a
    // level's load; a root object of the template store only.
    void ReadyCopies(const SceneObject& original, size_t count);

private:
    struct DelayedDestroy {
        ObjectHandle object;
        double due;
    };

    void AddToLookupList(Component& c);
    void DropDeadFromLookupList();
    void CreateComponent(Component& c);
    void QueueFirstFrame(Component& c);
    void CreatePendingIn(SceneObject& root);
    void FlushCreations();
    void ActiveInHierarchyChanged(SceneObject& root, bool active);
    void CollectDeactivated(const SceneObject& object, const SceneObject& root);
    void MergePendingSteps(size_t kind);
    template <class Step>
    void RunStep(StepKind kind, Step step);
    void DestroyTree(SceneObject& object);
    void SetSceneRecursive(SceneObject& object, Scene* scene);
    SceneObject* CloneTree(const SceneObject& original, Transform* parent,
                           std::vector<std::pair<const Component*, Component*>>& pairs);
    // Kept copies of templates: destroyed ones go in at the end of the frame, when their tree still
    // has the template's shape; Clone takes one out and makes it what a fresh copy would be.
    void KeepDestroyedCopies();
    void KeepTree(SceneObject& object, bool isRoot);
    static bool SameShape(const SceneObject& original, const SceneObject& copy);
    SceneObject* TakeKeptCopy(const SceneObject& original);
    void ReuseTree(const SceneObject& original, SceneObject& object, Transform* parent, bool isRoot,
                   std::vector<std::pair<const Component*, Component*>>& pairs);
    void Unkeep(SceneObject& object);

    std::vector<std::unique_ptr<SceneObject>> _objects;
    std::vector<SceneObject*> _graveyard;
    std::vector<std::unique_ptr<Scene>> _scenes;
    Scene* _defaultScene = nullptr;
    Scene* _templateStore = nullptr;
    Scene* _activeScene = nullptr;
    std::vector<Scene*> _buildTargets;

    // Per step kind, sorted by (execution order, sequence); a component leaves a list once its
    // type turns out not to take that step.
    std::array<std::vector<Component*>, StepKinds> _stepLists;
    std::array<std::vector<Component*>, StepKinds> _pendingSteps;
    std::unordered_map<std::type_index, uint8_t> _declinedByType;  // step bits types do not take
    std::vector<Component*> _lookupList;
    bool _lookupDirty = true;     // rebuilt whole at the next lookup
    bool _lookupHasDead = false;  // holds destroyed components, dropped at the next lookup
    std::vector<Component*> _startQueue;
    std::vector<Component*> _startScratch;
    std::vector<Component*> _awaitingCreation;
    std::vector<Component*> _creationScratch;       // FlushCreations' spare buffer
    std::vector<const SceneObject*> _deactivating;  // scratch of ActiveInHierarchyChanged
    int _batchDepth = 0;
    uint64_t _nextSequence = 1;

    Scheduler _scheduler;
    std::vector<DelayedDestroy> _delayedDestroys;

    std::vector<SceneObject*> _kept;  // roots of kept copies, their templates in _template
    size_t _keptObjects = 0;
};
