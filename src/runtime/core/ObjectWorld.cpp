#include "runtime/core/ObjectWorld.h"

#include <algorithm>
#include <stdexcept>

#include "platform/Log.h"
#include "platform/Physics.h"
#include "platform/Registry.h"
#include "platform/Transform.h"

namespace {
ObjectWorld* g_current = nullptr;
bool StepsBefore(const Component* a, const Component* b);
}  // namespace

struct ComponentAccess {
    static uint64_t Sequence(const Component& c) { return c._sequence; }
    static int Order(const Component& c) { return c._executionOrder; }
};

namespace {
bool StepsBefore(const Component* a, const Component* b) {
    const int oa = ComponentAccess::Order(*a), ob = ComponentAccess::Order(*b);
    return oa != ob ? oa < ob : ComponentAccess::Sequence(*a) < ComponentAccess::Sequence(*b);
}
}  // namespace

ObjectWorld::ObjectWorld() {
    if (g_current) throw std::logic_error("only one object world may exist at a time");
    g_current = this;
    _defaultScene = NewScene(-1, "Default", true);
    _defaultScene->_loaded = true;
    _templateStore = NewScene(-2, "Templates", false);
    _activeScene = _defaultScene;
}

ObjectWorld::~ObjectWorld() {
    // Tear down without running game steps: the host is going away.
    _scheduler.Clear();
    for (auto& object : _objects) {
        for (auto& c : object->_components) c->_destroyed = true;
        object->_destroyed = true;
    }
    _objects.clear();
    g_current = nullptr;
}

ObjectWorld& ObjectWorld::Current() {
    if (!g_current) throw std::logic_error("no runtime host is running");
    return *g_current;
}

bool ObjectWorld::HasCurrent() {
    return g_current != nullptr;
}

bool ObjectWorld::IsLive(const Component& c) {
    if (c._destroyed || !c._created) return false;
    const SceneObject& o = *c._sceneObject;
    return o._scene && o._scene->_live && o.ActiveInHierarchy();
}

bool ObjectWorld::CanStep(const Component& c) {
    return c._steps && IsLive(c);
}

// ---- objects -------------------------------------------------------------------------------------

SceneObject* ObjectWorld::NewObject(std::string name, Transform* parent) {
    std::unique_ptr<SceneObject> object(new SceneObject());
    SceneObject* raw = object.get();
    raw->_name = std::move(name);
    if (parent) {
        raw->_scene = parent->GetSceneObject()._scene;
    } else {
        raw->_scene = _buildTargets.empty() ? _activeScene : _buildTargets.back();
    }
    _objects.push_back(std::move(object));
    raw->_transform = raw->AddComponent<Transform>();
    if (parent) {
        raw->_transform->_parent = parent;
        parent->_children.push_back(raw->_transform);
    }
    return raw;
}

void ObjectWorld::OnComponentAttached(Component& c) {
    c._sequence = _nextSequence++;
    if (dynamic_cast<Transform*>(&c)) {
        c._steps = false;  // placement only, no steps
        c._hearsContacts = false;
    }
    c._isCollider = dynamic_cast<Collider*>(&c) != nullptr;
    if (const TypeInfo* info = TypeRegistry::Find(std::type_index(typeid(c)))) {
        c._typeInfo = info;
        c._executionOrder = info->executionOrder;
        if (!info->takesSteps) c._steps = false;  // the frame loop need not visit it at all
        c._hearsContacts = info->takesContacts;
    }
    if (c._steps) _pendingSteps.push_back(&c);
    _lookupDirty = true;
    _awaitingCreation.push_back(&c);
    if (_batchDepth == 0) FlushCreations();
}

void ObjectWorld::BeginBatch() {
    ++_batchDepth;
}

void ObjectWorld::EndBatch() {
    if (--_batchDepth == 0) FlushCreations();
}

void ObjectWorld::CreateComponent(Component& c) {
    c._created = true;
    if (c._steps) QueueFirstFrame(c);
    c.OnCreate();
}

// The queue stays sorted by execution order; equal orders keep the order they were queued in.
void ObjectWorld::QueueFirstFrame(Component& c) {
    const auto byOrder = [](const Component* a, const Component* b) {
        return ComponentAccess::Order(*a) < ComponentAccess::Order(*b);
    };
    _startQueue.insert(std::upper_bound(_startQueue.begin(), _startQueue.end(), &c, byOrder), &c);
}

// Runs the creation steps owed to components whose objects are active in a live scene, by execution
// order and then in the order they were added; the others wait until their object becomes active.
void ObjectWorld::FlushCreations() {
    while (!_awaitingCreation.empty()) {
        std::vector<Component*> batch;
        batch.swap(_awaitingCreation);
        std::stable_sort(batch.begin(), batch.end(), [](const Component* a, const Component* b) {
            return ComponentAccess::Order(*a) < ComponentAccess::Order(*b);
        });
        for (Component* c : batch) {
            if (c->_destroyed || c->_created) continue;
            const SceneObject& o = *c->_sceneObject;
            if (o._scene && o._scene->_live && o.ActiveInHierarchy()) CreateComponent(*c);
        }
    }
}

void ObjectWorld::CreatePendingIn(SceneObject& root) {
    root.VisitSubtree(false, [&](const SceneObject& o) {
        for (auto& c : o._components)
            if (!c->_created && !c->_destroyed) _awaitingCreation.push_back(c.get());
        return true;
    });
    if (_batchDepth == 0) FlushCreations();
}

void ObjectWorld::ActiveInHierarchyChanged(SceneObject& root, bool active) {
    if (!root._scene || !root._scene->_live) return;
    if (active) {
        // Already created components hear of it; the others are created now.
        root.VisitSubtree(false, [&](const SceneObject& o) {
            for (auto& c : o._components)
                if (c->_created && !c->_destroyed) c->OnActiveInHierarchyChanged(true);
            return true;
        });
        CreatePendingIn(root);
        return;
    }
    // Everything under root that was active (its own active flag set) goes inactive. The list is
    // a reused buffer (hiding a view every frame allocates nothing); a handler that deactivates
    // more appends after this call's stretch and trims back to it, so indices stay valid.
    const size_t start = _deactivating.size();
    CollectDeactivated(root, root);
    const size_t end = _deactivating.size();
    for (size_t i = start; i < end; ++i)
        for (auto& c : _deactivating[i]->_components) {
            if (!c->_created || c->_destroyed) continue;
            _scheduler.StopRoutines(*c);
            c->OnActiveInHierarchyChanged(false);
        }
    _deactivating.resize(start);
}

void ObjectWorld::CollectDeactivated(const SceneObject& object, const SceneObject& root) {
    if (&object != &root && !object._activeSelf) return;
    _deactivating.push_back(&object);
    for (Transform* child : object._transform->Children()) CollectDeactivated(child->GetSceneObject(), root);
}

void ObjectWorld::OnActiveSelfChanged(SceneObject& object, bool wasActiveInHierarchy) {
    const bool now = object.ActiveInHierarchy();
    if (now != wasActiveInHierarchy) ActiveInHierarchyChanged(object, now);
}

void ObjectWorld::OnParentChanged(SceneObject& object, bool wasActiveInHierarchy) {
    Transform* parent = object._transform->Parent();
    Scene* scene = parent ? parent->GetSceneObject()._scene : _activeScene;
    if (parent && scene != object._scene) SetSceneRecursive(object, scene);
    OnActiveSelfChanged(object, wasActiveInHierarchy);
    if (!object._scene || !object._scene->_live) return;
    object.VisitSubtree(false, [](const SceneObject& o) {
        for (auto& c : o._components)
            if (c->_created && !c->_destroyed) c->OnTransformParentChanged();
        return true;
    });
}

void ObjectWorld::SetSceneRecursive(SceneObject& object, Scene* scene) {
    const bool wasLive = object._scene && object._scene->_live;
    object._scene = scene;
    for (Transform* child : object._transform->Children()) SetSceneRecursive(child->GetSceneObject(), scene);
    if (wasLive != (scene && scene->_live)) _lookupDirty = true;
}

// ---- scenes --------------------------------------------------------------------------------------

Scene* ObjectWorld::NewScene(int index, std::string name, bool live) {
    auto scene = std::make_unique<Scene>();
    scene->_index = index;
    scene->_name = std::move(name);
    scene->_live = live;
    _scenes.push_back(std::move(scene));
    return _scenes.back().get();
}

void ObjectWorld::DeleteScene(Scene* scene) {
    // Objects made while it goes away go elsewhere.
    if (_activeScene == scene) _activeScene = _defaultScene;
    // A destruction step may move children to the scene's root; they go with the scene too.
    for (std::vector<SceneObject*> roots = RootsOf(scene); !roots.empty(); roots = RootsOf(scene))
        for (SceneObject* root : roots) DestroyNow(*root);
    scene->_loaded = false;
    // The Scene itself stays allocated until the world ends: handlers may still hold the pointer
    // they were given with the unloaded notification.
}

std::vector<SceneObject*> ObjectWorld::RootsOf(const Scene* scene) const {
    std::vector<SceneObject*> roots;
    for (const auto& o : _objects)
        if (o->_scene == scene && !o->_destroyed && !o->_transform->Parent()) roots.push_back(o.get());
    return roots;
}

void ObjectWorld::Adopt(SceneObject& root, Scene* scene) {
    if (root._transform->Parent()) root._transform->DetachFromParent();
    SetSceneRecursive(root, scene);
    _lookupDirty = true;
    CreatePendingIn(root);
}

// ---- cloning -------------------------------------------------------------------------------------

namespace {
// Originals paired with their copies, sorted by original for the lookups of the field copies.
class TreeRemap final : public CloneContext {
public:
    using Pair = std::pair<const Object*, Object*>;
    std::vector<Pair> map;
    void Sort() { std::sort(map.begin(), map.end(), [](const Pair& a, const Pair& b) { return a.first < b.first; }); }
    Object* Remap(Object* original) const override {
        if (!original) return nullptr;
        const auto it = std::lower_bound(map.begin(), map.end(), original,
                                         [](const Pair& p, const Object* key) { return p.first < key; });
        return it != map.end() && it->first == original ? it->second : original;
    }
};

void MapObjects(const SceneObject& a, const SceneObject& b, TreeRemap& remap) {
    remap.map.emplace_back(&a, const_cast<SceneObject*>(&b));
    const auto& from = a.GetTransform().Children();
    const auto& to = b.GetTransform().Children();
    for (size_t i = 0; i < from.size(); ++i) MapObjects(from[i]->GetSceneObject(), to[i]->GetSceneObject(), remap);
}

// Kept between clones, so that copying a template allocates only what the copy itself holds. A
// clone started while one is being built (none is today) takes fresh buffers.
struct CloneScratch {
    std::vector<std::pair<const Component*, Component*>> pairs;
    TreeRemap remap;
};
CloneScratch g_cloneScratch;
// The children of the objects being destroyed, see DestroyTree.
std::vector<Transform*> g_destroyScratch;
}  // namespace

SceneObject* ObjectWorld::CloneTree(const SceneObject& original, Transform* parent,
                                    std::vector<std::pair<const Component*, Component*>>& pairs) {
    SceneObject* copy = NewObject(original._name, parent);
    copy->_tag = original._tag;
    copy->_activeSelf = original._activeSelf;
    copy->_components.reserve(original._components.size());
    copy->_transform->_children.reserve(original._transform->_children.size());
    Transform& t = *copy->_transform;
    t._localPosition = original._transform->_localPosition;
    t._localRotation = original._transform->_localRotation;
    t._localScale = original._transform->_localScale;
    t.Touch();  // the placement changed behind the setters
    pairs.emplace_back(original._transform, copy->_transform);
    for (const auto& c : original._components) {
        if (c.get() == original._transform || c->_destroyed) continue;
        const TypeInfo* info = c->_typeInfo;
        if (!info)
            throw std::logic_error("cannot copy '" + original.Path() +
                                   "': a component type is not registered");
        pairs.emplace_back(c.get(), copy->AddComponent(info->create()));
    }
    for (Transform* child : original._transform->Children())
        if (!child->GetSceneObject()._destroyed) CloneTree(child->GetSceneObject(), copy->_transform, pairs);
    return copy;
}

SceneObject* ObjectWorld::Clone(const SceneObject& original, Transform* parent) {
    CloneScratch scratch = std::move(g_cloneScratch);
    scratch.pairs.clear();
    scratch.remap.map.clear();
    const auto keep = [&] { g_cloneScratch = std::move(scratch); };
    BeginBatch();
    SceneObject* copy = nullptr;
    try {
        copy = CloneTree(original, parent, scratch.pairs);
    } catch (...) {
        EndBatch();
        keep();
        throw;
    }
    MapObjects(original, *copy, scratch.remap);
    for (auto& [src, dst] : scratch.pairs) scratch.remap.map.emplace_back(src, dst);
    scratch.remap.Sort();
    for (auto& [src, dst] : scratch.pairs)
        if (src->_typeInfo)
            for (const FieldInfo& field : src->_typeInfo->fields) field.copy(*src, *dst, scratch.remap);
    for (auto& [src, dst] : scratch.pairs) dst->OnCopied(*src);
    keep();  // before the creation steps, which may clone in turn
    EndBatch();
    return copy;
}

Component* ObjectWorld::Counterpart(const Component& original, const SceneObject& copyRoot) const {
    // The component sits on the cloned root itself; the copy has its components in the same order.
    const SceneObject& source = *original._sceneObject;
    size_t index = 0;
    for (const auto& c : source._components) {
        if (c->_destroyed) continue;
        if (c.get() == &original) break;
        ++index;
    }
    size_t seen = 0;
    for (const auto& c : copyRoot._components) {
        if (c->_destroyed) continue;
        if (seen++ == index) return c.get();
    }
    return nullptr;
}

// ---- destruction ---------------------------------------------------------------------------------

void ObjectWorld::DestroyLater(SceneObject& object, double due) {
    _delayedDestroys.push_back({object.Handle(), due});
}

void ObjectWorld::DestroyNow(SceneObject& object) {
    if (object._destroyed) return;
    DestroyTree(object);
    if (object._transform->Parent()) object._transform->DetachFromParent();
    _lookupDirty = true;
}

// Destruction steps run parent first; the children are those still under the object after its
// steps ran, so a child that a destruction step moved out survives.
void ObjectWorld::DestroyTree(SceneObject& object) {
    object._destroyed = true;
    for (size_t i = 0; i < object._components.size(); ++i) {
        Component& c = *object._components[i];
        if (c._created && !c._destroyed) c.OnDestroy();
    }
    // The children go into a kept list: a nested destruction appends after this stretch and trims
    // back to it, so indices stay valid and destroying allocates nothing.
    std::vector<Transform*>& children = g_destroyScratch;
    const size_t start = children.size();
    children.insert(children.end(), object._transform->Children().begin(), object._transform->Children().end());
    const size_t end = children.size();
    for (size_t i = start; i < end; ++i) {
        Transform* child = children[i];
        if (child->Parent() == object._transform && !child->GetSceneObject()._destroyed)
            DestroyTree(child->GetSceneObject());
    }
    children.resize(start);
    for (auto& c : object._components) {
        c->_destroyed = true;
        c->Retire();
    }
    object.Retire();
    _graveyard.push_back(&object);
}

void ObjectWorld::RunDueDestructions(double now) {
    if (_delayedDestroys.empty()) return;
    for (size_t i = 0; i < _delayedDestroys.size(); ++i) {
        const DelayedDestroy d = _delayedDestroys[i];
        if (d.due > now + Scheduler::DueTolerance) continue;
        if (auto* o = static_cast<SceneObject*>(Object::Resolve(d.object))) DestroyNow(*o);
        _delayedDestroys[i].object = {};
    }
    std::erase_if(_delayedDestroys, [](const DelayedDestroy& d) { return d.object.IsNull(); });
}

void ObjectWorld::CollectGarbage() {
    if (_graveyard.empty()) return;
    auto dead = [](const Component* c) { return c->_destroyed; };
    std::erase_if(_stepList, dead);
    std::erase_if(_pendingSteps, dead);
    std::erase_if(_startQueue, dead);
    std::erase_if(_awaitingCreation, dead);
    _lookupDirty = true;
    _graveyard.clear();
    std::erase_if(_objects, [](const std::unique_ptr<SceneObject>& o) { return o->_destroyed; });
}

// ---- steps ---------------------------------------------------------------------------------------

void ObjectWorld::MergePendingSteps() {
    if (_pendingSteps.empty()) return;
    for (Component* c : _pendingSteps) {
        if (c->_destroyed) continue;
        _stepList.insert(std::upper_bound(_stepList.begin(), _stepList.end(), c, StepsBefore), c);
    }
    _pendingSteps.clear();
}

template <class Step>
void ObjectWorld::RunStep(Step step) {
    MergePendingSteps();
    // Components added meanwhile wait in the pending list, so indices stay valid; destroyed ones
    // stay in memory until the end of the frame.
    for (size_t i = 0; i < _stepList.size(); ++i) {
        Component* c = _stepList[i];
        if (c->_started && CanStep(*c)) step(*c);
    }
}

void ObjectWorld::RunFirstFrameSteps() {
    while (!_startQueue.empty()) {
        _startScratch.clear();
        _startScratch.swap(_startQueue);
        bool ranAny = false;
        for (Component* c : _startScratch) {
            if (c->_destroyed || c->_started) continue;
            if (!CanStep(*c)) {
                QueueFirstFrame(*c);  // waits until its object is active
                continue;
            }
            c->_started = true;
            ranAny = true;
            c->OnFirstFrame();
        }
        if (!ranAny) break;
    }
}

void ObjectWorld::RunPhysicsSteps() {
    RunStep([](Component& c) { c.OnPhysicsStep(); });
}
void ObjectWorld::RunFrameSteps() {
    RunStep([](Component& c) { c.OnFrame(); });
}
void ObjectWorld::RunAfterFrameSteps() {
    RunStep([](Component& c) { c.OnAfterFrame(); });
}

std::span<Component* const> ObjectWorld::LookupList() {
    if (_lookupDirty) {
        _lookupList.clear();
        for (const auto& o : _objects) {
            if (o->_destroyed || !o->_scene || !o->_scene->_live) continue;
            for (const auto& c : o->_components)
                if (c.get() != o->_transform && !c->_destroyed) _lookupList.push_back(c.get());
        }
        std::sort(_lookupList.begin(), _lookupList.end(),
                  [](const Component* a, const Component* b) { return a->_sequence < b->_sequence; });
        _lookupDirty = false;
    }
    return _lookupList;
}
