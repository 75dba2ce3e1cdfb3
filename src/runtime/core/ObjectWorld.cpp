#include "runtime/core/ObjectWorld.h"

#include <algorithm>
#include <new>
#include <stdexcept>
#include <typeinfo>

#include "platform/Log.h"
#include "platform/Physics.h"
#include "platform/Registry.h"
#include "platform/Transform.h"
#include "runtime/core/RuntimeAccess.h"

namespace {
ObjectWorld* g_current = nullptr;
// Room made up front in the list of kept copies: a level's food, carriers and effects at once.
constexpr size_t KeptCopiesRoom = 512;
// And in the list of objects due to go later: as many of them may be on their way out together.
constexpr size_t DelayedDestroysRoom = 512;

// Whether the object's scene plays (not the template store, not unloaded).
bool InLiveScene(const SceneObject& o) {
    const Scene* scene = RuntimeAccess::SceneOf(o);
    return scene && RuntimeAccess::Live(*scene);
}

// A stable sort by execution order, in place: the library's stable sort takes a buffer from the
// heap on every call, and a batch is a handful of components.
void SortByOrderKeepingTies(std::vector<Component*>& list) {
    for (size_t i = 1; i < list.size(); ++i) {
        Component* c = list[i];
        size_t j = i;
        for (; j > 0 && RuntimeAccess::ExecutionOrder(*list[j - 1]) > RuntimeAccess::ExecutionOrder(*c); --j)
            list[j] = list[j - 1];
        list[j] = c;
    }
}

bool StepsBefore(const Component* a, const Component* b) {
    const int oa = RuntimeAccess::ExecutionOrder(*a), ob = RuntimeAccess::ExecutionOrder(*b);
    return oa != ob ? oa < ob : RuntimeAccess::Sequence(*a) < RuntimeAccess::Sequence(*b);
}
}  // namespace

ObjectWorld::ObjectWorld() {
    if (g_current) throw std::logic_error("only one object world may exist at a time");
    g_current = this;
    _defaultScene = NewScene(-1, "Default", true);
    RuntimeAccess::Loaded(*_defaultScene) = true;
    _templateStore = NewScene(-2, "Templates", false);
    _activeScene = _defaultScene;
    _kept.reserve(KeptCopiesRoom);
    _delayedDestroys.reserve(DelayedDestroysRoom);
}

ObjectWorld::~ObjectWorld() {
    // Tear down without running game steps: the host is going away.
    _scheduler.Clear();
    for (auto& object : _objects) {
        for (auto& c : RuntimeAccess::ComponentsOf(*object)) RuntimeAccess::Destroyed(*c) = true;
        RuntimeAccess::Destroyed(*object) = true;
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
    if (RuntimeAccess::Destroyed(c) || !RuntimeAccess::Created(c)) return false;
    const SceneObject& o = *RuntimeAccess::SceneObjectOf(c);
    return InLiveScene(o) && o.ActiveInHierarchy();
}

bool ObjectWorld::CanStep(const Component& c) {
    return RuntimeAccess::TakesSteps(c) && IsLive(c);
}

// ---- objects -------------------------------------------------------------------------------------

SceneObject* ObjectWorld::NewObject(std::string name, Transform* parent) {
    std::unique_ptr<SceneObject> object(RuntimeAccess::NewSceneObject());
    SceneObject* raw = object.get();
    RuntimeAccess::NameOf(*raw) = std::move(name);
    if (parent) {
        RuntimeAccess::SceneOf(*raw) = RuntimeAccess::SceneOf(parent->GetSceneObject());
    } else {
        RuntimeAccess::SceneOf(*raw) = _buildTargets.empty() ? _activeScene : _buildTargets.back();
    }
    _objects.push_back(std::move(object));
    RuntimeAccess::TransformOf(*raw) = raw->AddComponent<Transform>();
    if (parent) {
        RuntimeAccess::ParentOf(*RuntimeAccess::TransformOf(*raw)) = parent;
        RuntimeAccess::ChildrenOf(*parent).push_back(RuntimeAccess::TransformOf(*raw));
    }
    return raw;
}

void ObjectWorld::OnComponentAttached(Component& c) {
    RuntimeAccess::Sequence(c) = _nextSequence++;
    if (dynamic_cast<Transform*>(&c)) {
        RuntimeAccess::TakesSteps(c) = false;  // placement only, no steps
        RuntimeAccess::HearsContacts(c) = false;
    }
    RuntimeAccess::IsCollider(c) = dynamic_cast<Collider*>(&c) != nullptr;
    if (const TypeInfo* info = TypeRegistry::Find(std::type_index(typeid(c)))) {
        RuntimeAccess::TypeOf(c) = info;
        RuntimeAccess::ExecutionOrder(c) = info->executionOrder;
        if (!info->takesSteps)
            RuntimeAccess::TakesSteps(c) = false;  // the frame loop need not visit it at all
        RuntimeAccess::HearsContacts(c) = info->takesContacts;
    }
    if (RuntimeAccess::TakesSteps(c)) {
        const auto declined = _declinedByType.find(std::type_index(typeid(c)));
        const uint8_t skip = declined == _declinedByType.end() ? 0 : declined->second;
        for (size_t k = 0; k < StepKinds; ++k)
            if (!(skip & StepBit(StepKind(k)))) _pendingSteps[k].push_back(&c);
    }
    AddToLookupList(c);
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
    RuntimeAccess::Created(c) = true;
    if (RuntimeAccess::TakesSteps(c)) QueueFirstFrame(c);
    RuntimeAccess::OnCreate(c);
}

// The queue stays sorted by execution order; equal orders keep the order they were queued in.
void ObjectWorld::QueueFirstFrame(Component& c) {
    const auto byOrder = [](const Component* a, const Component* b) {
        return RuntimeAccess::ExecutionOrder(*a) < RuntimeAccess::ExecutionOrder(*b);
    };
    _startQueue.insert(std::upper_bound(_startQueue.begin(), _startQueue.end(), &c, byOrder), &c);
}

// Runs the creation steps owed to components whose objects are active in a live scene, by execution
// order and then in the order they were added; the others wait until their object becomes active.
void ObjectWorld::FlushCreations() {
    // The batch and the waiting list trade buffers, so both keep their room and creating objects
    // allocates nothing once they have grown; a creation step that creates more (and so flushes
    // again) takes a list of its own.
    while (!_awaitingCreation.empty()) {
        std::vector<Component*> batch = std::move(_creationScratch);
        batch.clear();
        batch.swap(_awaitingCreation);
        SortByOrderKeepingTies(batch);
        for (Component* c : batch) {
            if (RuntimeAccess::Destroyed(*c) || RuntimeAccess::Created(*c)) continue;
            const SceneObject& o = *RuntimeAccess::SceneObjectOf(*c);
            if (InLiveScene(o) && o.ActiveInHierarchy()) CreateComponent(*c);
        }
        if (batch.capacity() > _creationScratch.capacity()) _creationScratch = std::move(batch);
    }
}

void ObjectWorld::CreatePendingIn(SceneObject& root) {
    root.VisitSubtree(false, [&](const SceneObject& o) {
        for (auto& c : RuntimeAccess::ComponentsOf(o))
            if (!RuntimeAccess::Created(*c) && !RuntimeAccess::Destroyed(*c))
                _awaitingCreation.push_back(c.get());
        return true;
    });
    if (_batchDepth == 0) FlushCreations();
}

void ObjectWorld::ActiveInHierarchyChanged(SceneObject& root, bool active) {
    if (!InLiveScene(root)) return;
    if (active) {
        // Already created components hear of it; the others are created now.
        root.VisitSubtree(false, [&](const SceneObject& o) {
            for (auto& c : RuntimeAccess::ComponentsOf(o))
                if (RuntimeAccess::Created(*c) && !RuntimeAccess::Destroyed(*c))
                    RuntimeAccess::OnActiveInHierarchyChanged(*c, true);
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
        for (auto& c : RuntimeAccess::ComponentsOf(*_deactivating[i])) {
            if (!RuntimeAccess::Created(*c) || RuntimeAccess::Destroyed(*c)) continue;
            _scheduler.StopRoutines(*c);
            RuntimeAccess::OnActiveInHierarchyChanged(*c, false);
        }
    _deactivating.resize(start);
}

void ObjectWorld::CollectDeactivated(const SceneObject& object, const SceneObject& root) {
    if (&object != &root && !RuntimeAccess::ActiveSelf(object)) return;
    _deactivating.push_back(&object);
    for (Transform* child : object.GetTransform().Children())
        CollectDeactivated(child->GetSceneObject(), root);
}

void ObjectWorld::OnActiveSelfChanged(SceneObject& object, bool wasActiveInHierarchy) {
    const bool now = object.ActiveInHierarchy();
    if (now != wasActiveInHierarchy) ActiveInHierarchyChanged(object, now);
}

void ObjectWorld::OnParentChanged(SceneObject& object, bool wasActiveInHierarchy) {
    Transform* parent = object.GetTransform().Parent();
    Scene* scene = parent ? RuntimeAccess::SceneOf(parent->GetSceneObject()) : _activeScene;
    if (parent && scene != RuntimeAccess::SceneOf(object)) SetSceneRecursive(object, scene);
    OnActiveSelfChanged(object, wasActiveInHierarchy);
    if (!InLiveScene(object)) return;
    object.VisitSubtree(false, [](const SceneObject& o) {
        for (auto& c : RuntimeAccess::ComponentsOf(o))
            if (RuntimeAccess::Created(*c) && !RuntimeAccess::Destroyed(*c))
                RuntimeAccess::OnTransformParentChanged(*c);
        return true;
    });
}

void ObjectWorld::SetSceneRecursive(SceneObject& object, Scene* scene) {
    const bool wasLive = InLiveScene(object);
    RuntimeAccess::SceneOf(object) = scene;
    for (Transform* child : object.GetTransform().Children())
        SetSceneRecursive(child->GetSceneObject(), scene);
    if (wasLive != (scene && RuntimeAccess::Live(*scene))) _lookupDirty = true;
}

// ---- scenes --------------------------------------------------------------------------------------

Scene* ObjectWorld::NewScene(int index, std::string name, bool live) {
    auto scene = std::make_unique<Scene>();
    RuntimeAccess::IndexOf(*scene) = index;
    RuntimeAccess::NameOf(*scene) = std::move(name);
    RuntimeAccess::Live(*scene) = live;
    _scenes.push_back(std::move(scene));
    return _scenes.back().get();
}

void ObjectWorld::DeleteScene(Scene* scene) {
    // Objects made while it goes away go elsewhere.
    if (_activeScene == scene) _activeScene = _defaultScene;
    // A destruction step may move children to the scene's root; they go with the scene too.
    for (std::vector<SceneObject*> roots = RootsOf(scene); !roots.empty(); roots = RootsOf(scene))
        for (SceneObject* root : roots) DestroyNow(*root);
    RuntimeAccess::Loaded(*scene) = false;
    // The Scene itself stays allocated until the world ends: handlers may still hold the pointer
    // they were given with the unloaded notification.
}

std::vector<SceneObject*> ObjectWorld::RootsOf(const Scene* scene) const {
    std::vector<SceneObject*> roots;
    for (const auto& o : _objects)
        if (RuntimeAccess::SceneOf(*o) == scene && !RuntimeAccess::Destroyed(*o) &&
            !o->GetTransform().Parent())
            roots.push_back(o.get());
    return roots;
}

void ObjectWorld::Adopt(SceneObject& root, Scene* scene) {
    if (root.GetTransform().Parent()) RuntimeAccess::DetachFromParent(*RuntimeAccess::TransformOf(root));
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
    void Sort() {
        std::sort(map.begin(), map.end(), [](const Pair& a, const Pair& b) { return a.first < b.first; });
    }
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
    for (size_t i = 0; i < from.size(); ++i)
        MapObjects(from[i]->GetSceneObject(), to[i]->GetSceneObject(), remap);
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

// The data fields of each original component into its copy, references into the tree re-pointed
// at the copy's own parts; then each copy hears that it is complete.
void CopyFields(const SceneObject& original, SceneObject& copy,
                const std::vector<std::pair<const Component*, Component*>>& pairs, TreeRemap& remap) {
    MapObjects(original, copy, remap);
    for (auto& [src, dst] : pairs) remap.map.emplace_back(src, dst);
    remap.Sort();
    for (auto& [src, dst] : pairs)
        if (const TypeInfo* info = RuntimeAccess::TypeOf(*src))
            for (const FieldInfo& field : info->fields) field.copy(*src, *dst, remap);
    for (auto& [src, dst] : pairs) RuntimeAccess::OnCopied(*dst, *src);
}
}  // namespace

SceneObject* ObjectWorld::CloneTree(const SceneObject& original, Transform* parent,
                                    std::vector<std::pair<const Component*, Component*>>& pairs) {
    SceneObject* copy = NewObject(RuntimeAccess::NameOf(original), parent);
    RuntimeAccess::TagOf(*copy) = RuntimeAccess::TagOf(original);
    RuntimeAccess::ActiveSelf(*copy) = RuntimeAccess::ActiveSelf(original);
    RuntimeAccess::ComponentsOf(*copy).reserve(RuntimeAccess::ComponentsOf(original).size());
    RuntimeAccess::ChildrenOf(*RuntimeAccess::TransformOf(*copy))
        .reserve(RuntimeAccess::ChildrenOf(*RuntimeAccess::TransformOf(original)).size());
    Transform& t = *RuntimeAccess::TransformOf(*copy);
    RuntimeAccess::LocalPositionOf(t) = RuntimeAccess::LocalPositionOf(*RuntimeAccess::TransformOf(original));
    RuntimeAccess::LocalRotationOf(t) = RuntimeAccess::LocalRotationOf(*RuntimeAccess::TransformOf(original));
    RuntimeAccess::LocalScaleOf(t) = RuntimeAccess::LocalScaleOf(*RuntimeAccess::TransformOf(original));
    RuntimeAccess::Touch(t);  // the placement changed behind the setters
    pairs.emplace_back(RuntimeAccess::TransformOf(original), RuntimeAccess::TransformOf(*copy));
    for (const auto& c : RuntimeAccess::ComponentsOf(original)) {
        if (c.get() == RuntimeAccess::TransformOf(original) || RuntimeAccess::Destroyed(*c)) continue;
        const TypeInfo* info = RuntimeAccess::TypeOf(*c);
        if (!info)
            throw std::logic_error("cannot copy '" + original.Path() +
                                   "': a component type is not registered");
        pairs.emplace_back(c.get(), copy->AddComponent(info->create()));
    }
    for (Transform* child : original.GetTransform().Children())
        if (!RuntimeAccess::Destroyed(child->GetSceneObject()))
            CloneTree(child->GetSceneObject(), RuntimeAccess::TransformOf(*copy), pairs);
    return copy;
}

SceneObject* ObjectWorld::Clone(const SceneObject& original, Transform* parent) {
    CloneScratch scratch = std::move(g_cloneScratch);
    scratch.pairs.clear();
    scratch.remap.map.clear();
    const auto keep = [&] { g_cloneScratch = std::move(scratch); };
    BeginBatch();
    SceneObject* copy = nullptr;
    const bool ofTemplate =
        RuntimeAccess::SceneOf(original) == _templateStore && !RuntimeAccess::TransformOf(original)->Parent();
    try {
        if (SceneObject* kept = ofTemplate ? TakeKeptCopy(original) : nullptr) {
            ReuseTree(original, *kept, parent, true, scratch.pairs);
            copy = kept;
        } else {
            copy = CloneTree(original, parent, scratch.pairs);
        }
        if (ofTemplate) RuntimeAccess::TemplateOf(*copy) = original.Handle();
    } catch (...) {
        EndBatch();
        keep();
        throw;
    }
    CopyFields(original, *copy, scratch.pairs, scratch.remap);
    keep();  // before the creation steps, which may clone in turn
    EndBatch();
    return copy;
}

// ---- kept copies ---------------------------------------------------------------------------------
//
// Food, carriers and effects come and go all through a level. Their destroyed copies are kept, and
// a copy of the same template takes one instead of allocating a new tree: every component is then
// built afresh in place, so the copy holds no state, subscription or handle of its old life. Only
// the memory is reused: a reused copy gets new handles, its field values from the template, and
// its creation steps run as for any new copy. Runtime components may keep their buffers' room.
// There are never more kept copies of a template than there were live ones at the busiest moment,
// or than a level made ready as it loaded (ReadyCopies).

// The copy still has the template's objects and component types, in the same order: nothing was
// added to it or moved into it while it lived (a copy of another template is not part of it).
bool ObjectWorld::SameShape(const SceneObject& original, const SceneObject& copy) {
    const Transform* originalTransform = RuntimeAccess::TransformOf(original);
    const Transform* copyTransform = RuntimeAccess::TransformOf(copy);
    if (typeid(*originalTransform) != typeid(Transform) || typeid(*copyTransform) != typeid(Transform))
        return false;
    const auto& copyComponents = RuntimeAccess::ComponentsOf(copy);
    size_t k = 1;
    for (const auto& c : RuntimeAccess::ComponentsOf(original)) {
        if (c.get() == originalTransform || RuntimeAccess::Destroyed(*c)) continue;
        if (k >= copyComponents.size()) return false;
        const Component& mine = *copyComponents[k++];
        const TypeInfo* info = RuntimeAccess::TypeOf(*c);
        if (typeid(mine) != typeid(*c) || !info || !info->rebuild) return false;
    }
    if (k != copyComponents.size()) return false;
    const std::vector<Transform*>& children = RuntimeAccess::ChildrenOf(*copyTransform);
    size_t i = 0;
    for (const Transform* child : originalTransform->Children()) {
        if (RuntimeAccess::Destroyed(child->GetSceneObject())) continue;
        if (i >= children.size() || !SameShape(child->GetSceneObject(), children[i++]->GetSceneObject()))
            return false;
    }
    return i == children.size();
}

void ObjectWorld::KeepDestroyedCopies() {
    // A copy destroyed with the tree it was put under (food on its carrier) leaves that tree
    // first: each copy is kept, or not, on its own.
    for (SceneObject* o : _graveyard) {
        Transform& t = *RuntimeAccess::TransformOf(*o);
        Transform* parent = RuntimeAccess::ParentOf(t);
        if (RuntimeAccess::TemplateOf(*o).IsNull() || !parent ||
            !RuntimeAccess::Destroyed(parent->GetSceneObject()))
            continue;
        std::erase(RuntimeAccess::ChildrenOf(*parent), &t);
        RuntimeAccess::ParentOf(t) = nullptr;
    }
    for (SceneObject* o : _graveyard) {
        ObjectHandle& source = RuntimeAccess::TemplateOf(*o);
        if (source.IsNull() || RuntimeAccess::Kept(*o) ||
            RuntimeAccess::ParentOf(*RuntimeAccess::TransformOf(*o)))
            continue;
        const auto* original = static_cast<const SceneObject*>(Object::Resolve(source));
        if (!original || !SameShape(*original, *o)) {
            source = {};
            continue;
        }
        KeepTree(*o, true);
        _kept.push_back(o);
    }
}

// The transform is built again in place now (it leaves the lists of moved transforms, as deleting
// it would), keeping its children (the kept tree's shape) and its parent link inside the tree. The
// other components wait, destroyed, until the copy is reused: one never reused costs nothing.
void ObjectWorld::KeepTree(SceneObject& object, bool isRoot) {
    RuntimeAccess::Kept(object) = true;
    ++_keptObjects;
    Transform& t = *RuntimeAccess::TransformOf(object);
    std::vector<Transform*> children = std::move(RuntimeAccess::ChildrenOf(t));
    Transform* parent = isRoot ? nullptr : RuntimeAccess::ParentOf(t);
    t.~Transform();
    ::new (static_cast<void*>(&t)) Transform();
    RuntimeAccess::ChildrenOf(t) = std::move(children);
    RuntimeAccess::ParentOf(t) = parent;
    RuntimeAccess::SceneObjectOf(t) = &object;
    for (Transform* child : RuntimeAccess::ChildrenOf(t)) KeepTree(child->GetSceneObject(), false);
}

SceneObject* ObjectWorld::TakeKeptCopy(const SceneObject& original) {
    for (size_t i = _kept.size(); i-- > 0;) {
        SceneObject* root = _kept[i];
        if (RuntimeAccess::TemplateOf(*root) != original.Handle()) continue;
        _kept[i] = _kept.back();
        _kept.pop_back();
        if (SameShape(original, *root)) return root;
        Unkeep(*root);  // the template changed since: the copy goes with the next collection
        return nullptr;
    }
    return nullptr;
}

void ObjectWorld::ReadyCopies(const SceneObject& original, size_t count) {
    if (RuntimeAccess::SceneOf(original) != _templateStore || RuntimeAccess::TransformOf(original)->Parent())
        return;
    const ObjectHandle source = original.Handle();
    size_t waiting = 0;
    for (const SceneObject* root : _kept) waiting += RuntimeAccess::TemplateOf(*root) == source ? 1 : 0;
    for (const SceneObject* o : _graveyard)
        waiting += RuntimeAccess::TemplateOf(*o) == source && !RuntimeAccess::Kept(*o) ? 1 : 0;
    if (waiting >= count) return;
    CloneScratch scratch;
    PushBuildTarget(nullptr);
    BeginBatch();
    for (; waiting < count; ++waiting) {
        // Never created, so no step of theirs runs; the lists of components owed steps and creation
        // give them back at once, as nothing else joined them meanwhile.
        std::array<size_t, StepKinds> pending;
        for (size_t k = 0; k < StepKinds; ++k) pending[k] = _pendingSteps[k].size();
        const size_t awaiting = _awaitingCreation.size();
        scratch.pairs.clear();
        scratch.remap.map.clear();
        SceneObject* copy = CloneTree(original, nullptr, scratch.pairs);
        RuntimeAccess::TemplateOf(*copy) = source;
        CopyFields(original, *copy, scratch.pairs, scratch.remap);  // buffers get their room
        DestroyTree(*copy);                                         // kept at the next collection
        for (size_t k = 0; k < StepKinds; ++k) _pendingSteps[k].resize(pending[k]);
        _awaitingCreation.resize(awaiting);
    }
    EndBatch();
    PopBuildTarget();
}

void ObjectWorld::DropKeptCopies() {
    for (SceneObject* root : _kept) Unkeep(*root);
    _kept.clear();
}

void ObjectWorld::Unkeep(SceneObject& root) {
    RuntimeAccess::TemplateOf(root) = {};
    const auto unmark = [&](auto& self, SceneObject& o) -> void {
        RuntimeAccess::Kept(o) = false;
        --_keptObjects;
        for (Transform* child : RuntimeAccess::ChildrenOf(*RuntimeAccess::TransformOf(o)))
            self(self, child->GetSceneObject());
    };
    unmark(unmark, root);
    _graveyard.push_back(&root);
}

// What CloneTree does, on a kept tree: the same order of attachment, so sequence numbers, creation
// and step order come out as for a new copy.
void ObjectWorld::ReuseTree(const SceneObject& original, SceneObject& object, Transform* parent, bool isRoot,
                            std::vector<std::pair<const Component*, Component*>>& pairs) {
    RuntimeAccess::Destroyed(object) = false;
    RuntimeAccess::Kept(object) = false;
    --_keptObjects;
    RuntimeAccess::Renew(object);
    RuntimeAccess::TemplateOf(object) = {};
    RuntimeAccess::NameOf(object) = RuntimeAccess::NameOf(original);
    RuntimeAccess::TagOf(object) = RuntimeAccess::TagOf(original);
    RuntimeAccess::ActiveSelf(object) = RuntimeAccess::ActiveSelf(original);
    RuntimeAccess::SceneOf(object) = parent ? RuntimeAccess::SceneOf(parent->GetSceneObject())
                                            : (_buildTargets.empty() ? _activeScene : _buildTargets.back());
    const Transform& source = *RuntimeAccess::TransformOf(original);
    Transform& t = *RuntimeAccess::TransformOf(object);
    OnComponentAttached(t);
    RuntimeAccess::ParentOf(t) = parent;
    if (isRoot && parent) RuntimeAccess::ChildrenOf(*parent).push_back(&t);
    RuntimeAccess::LocalPositionOf(t) = RuntimeAccess::LocalPositionOf(source);
    RuntimeAccess::LocalRotationOf(t) = RuntimeAccess::LocalRotationOf(source);
    RuntimeAccess::LocalScaleOf(t) = RuntimeAccess::LocalScaleOf(source);
    RuntimeAccess::Touch(t);
    pairs.emplace_back(&source, &t);
    auto& mineComponents = RuntimeAccess::ComponentsOf(object);
    size_t k = 1;
    for (const auto& c : RuntimeAccess::ComponentsOf(original)) {
        if (c.get() == &source || RuntimeAccess::Destroyed(*c)) continue;
        Component* mine = mineComponents[k++].get();
        RuntimeAccess::TypeOf(*mine)->rebuild(*mine);
        RuntimeAccess::SceneObjectOf(*mine) = &object;
        OnComponentAttached(*mine);
        pairs.emplace_back(c.get(), mine);
    }
    size_t i = 0;
    for (Transform* child : source.Children())
        if (!RuntimeAccess::Destroyed(child->GetSceneObject()))
            ReuseTree(child->GetSceneObject(), RuntimeAccess::ChildrenOf(t)[i++]->GetSceneObject(), &t, false,
                      pairs);
}

Component* ObjectWorld::Counterpart(const Component& original, const SceneObject& copyRoot) const {
    // The component sits on the cloned root itself; the copy has its components in the same order.
    const SceneObject& source = *RuntimeAccess::SceneObjectOf(original);
    size_t index = 0;
    for (const auto& c : RuntimeAccess::ComponentsOf(source)) {
        if (RuntimeAccess::Destroyed(*c)) continue;
        if (c.get() == &original) break;
        ++index;
    }
    size_t seen = 0;
    for (const auto& c : RuntimeAccess::ComponentsOf(copyRoot)) {
        if (RuntimeAccess::Destroyed(*c)) continue;
        if (seen++ == index) return c.get();
    }
    return nullptr;
}

// ---- destruction ---------------------------------------------------------------------------------

void ObjectWorld::DestroyLater(SceneObject& object, double due) {
    _delayedDestroys.push_back({object.Handle(), due});
}

void ObjectWorld::DestroyNow(SceneObject& object) {
    if (RuntimeAccess::Destroyed(object)) return;
    DestroyTree(object);
    if (object.GetTransform().Parent()) RuntimeAccess::DetachFromParent(*RuntimeAccess::TransformOf(object));
    _lookupHasDead = true;
}

// Destruction steps run parent first; the children are those still under the object after its
// steps ran, so a child that a destruction step moved out survives.
void ObjectWorld::DestroyTree(SceneObject& object) {
    RuntimeAccess::Destroyed(object) = true;
    for (size_t i = 0; i < RuntimeAccess::ComponentsOf(object).size(); ++i) {
        Component& c = *RuntimeAccess::ComponentsOf(object)[i];
        if (RuntimeAccess::Created(c) && !RuntimeAccess::Destroyed(c)) RuntimeAccess::OnDestroy(c);
    }
    // The children go into a kept list: a nested destruction appends after this stretch and trims
    // back to it, so indices stay valid and destroying allocates nothing.
    std::vector<Transform*>& children = g_destroyScratch;
    const size_t start = children.size();
    children.insert(children.end(), object.GetTransform().Children().begin(),
                    object.GetTransform().Children().end());
    const size_t end = children.size();
    for (size_t i = start; i < end; ++i) {
        Transform* child = children[i];
        if (child->Parent() == RuntimeAccess::TransformOf(object) &&
            !RuntimeAccess::Destroyed(child->GetSceneObject()))
            DestroyTree(child->GetSceneObject());
    }
    children.resize(start);
    for (auto& c : RuntimeAccess::ComponentsOf(object)) {
        RuntimeAccess::Destroyed(*c) = true;
        RuntimeAccess::Retire(*c);
    }
    RuntimeAccess::Retire(object);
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
    auto dead = [](const Component* c) { return RuntimeAccess::Destroyed(*c); };
    for (size_t k = 0; k < StepKinds; ++k) {
        std::erase_if(_stepLists[k], dead);
        std::erase_if(_pendingSteps[k], dead);
    }
    std::erase_if(_startQueue, dead);
    std::erase_if(_awaitingCreation, dead);
    DropDeadFromLookupList();  // before kept copies come back to life with new sequence numbers
    KeepDestroyedCopies();
    _graveyard.clear();
    std::erase_if(_objects, [](const std::unique_ptr<SceneObject>& o) {
        return RuntimeAccess::Destroyed(*o) && !RuntimeAccess::Kept(*o);
    });
}

// ---- steps ---------------------------------------------------------------------------------------

void ObjectWorld::MergePendingSteps(size_t kind) {
    std::vector<Component*>& pending = _pendingSteps[kind];
    if (pending.empty()) return;
    std::vector<Component*>& list = _stepLists[kind];
    for (Component* c : pending) {
        if (RuntimeAccess::Destroyed(*c)) continue;
        list.insert(std::upper_bound(list.begin(), list.end(), c, StepsBefore), c);
    }
    pending.clear();
}

template <class Step>
void ObjectWorld::RunStep(StepKind kind, Step step) {
    const size_t k = static_cast<size_t>(kind);
    const uint8_t bit = StepBit(kind);
    MergePendingSteps(k);
    // Components added meanwhile wait in the pending list, so indices stay valid; destroyed ones
    // stay in memory until the end of the frame.
    std::vector<Component*>& list = _stepLists[k];
    bool declined = false;
    for (size_t i = 0; i < list.size(); ++i) {
        Component* c = list[i];
        if (!RuntimeAccess::Started(*c) || !CanStep(*c)) continue;
        step(*c);
        if (RuntimeAccess::DeclinedSteps(*c) & bit) {
            // Its type does not override the step: none of that type joins this list again.
            _declinedByType[std::type_index(typeid(*c))] |= bit;
            declined = true;
        }
    }
    // Those that declined leave together, once the walk is over.
    if (declined)
        std::erase_if(list, [bit](const Component* c) { return RuntimeAccess::DeclinedSteps(*c) & bit; });
}

void ObjectWorld::RunFirstFrameSteps() {
    while (!_startQueue.empty()) {
        _startScratch.clear();
        _startScratch.swap(_startQueue);
        bool ranAny = false;
        for (Component* c : _startScratch) {
            if (RuntimeAccess::Destroyed(*c) || RuntimeAccess::Started(*c)) continue;
            if (!CanStep(*c)) {
                QueueFirstFrame(*c);  // waits until its object is active
                continue;
            }
            RuntimeAccess::Started(*c) = true;
            ranAny = true;
            RuntimeAccess::OnFirstFrame(*c);
        }
        if (!ranAny) break;
    }
}

void ObjectWorld::RunPhysicsSteps() {
    RunStep(StepKind::PhysicsStep, [](Component& c) { RuntimeAccess::OnPhysicsStep(c); });
}
void ObjectWorld::RunFrameSteps() {
    RunStep(StepKind::Frame, [](Component& c) { RuntimeAccess::OnFrame(c); });
}
void ObjectWorld::RunAfterFrameSteps() {
    RunStep(StepKind::AfterFrame, [](Component& c) { RuntimeAccess::OnAfterFrame(c); });
}

// The lookup list is kept as components come and go: one attached now has the highest sequence
// number, so it goes at the end; destroyed ones are dropped in place. Only a whole tree changing
// between a live scene and another sends it back to a full rebuild.
void ObjectWorld::AddToLookupList(Component& c) {
    if (_lookupDirty) return;
    const SceneObject& o = *RuntimeAccess::SceneObjectOf(c);
    const Transform* own = RuntimeAccess::TransformOf(o);
    // A new object's transform is attached before the object names it.
    if (!own || own == &c || RuntimeAccess::Destroyed(c) || RuntimeAccess::Destroyed(o) || !InLiveScene(o))
        return;
    _lookupList.push_back(&c);
}

void ObjectWorld::DropDeadFromLookupList() {
    _lookupHasDead = false;
    if (_lookupDirty) return;
    std::erase_if(_lookupList, [](const Component* c) {
        const SceneObject& o = *RuntimeAccess::SceneObjectOf(*c);
        return RuntimeAccess::Destroyed(*c) || RuntimeAccess::Destroyed(o) || !InLiveScene(o);
    });
}

std::span<Component* const> ObjectWorld::LookupList() {
    if (_lookupDirty) {
        _lookupList.clear();
        for (const auto& o : _objects) {
            if (RuntimeAccess::Destroyed(*o) || !InLiveScene(*o)) continue;
            for (const auto& c : RuntimeAccess::ComponentsOf(*o))
                if (c.get() != RuntimeAccess::TransformOf(*o) && !RuntimeAccess::Destroyed(*c))
                    _lookupList.push_back(c.get());
        }
        std::sort(_lookupList.begin(), _lookupList.end(), [](const Component* a, const Component* b) {
            return RuntimeAccess::Sequence(*a) < RuntimeAccess::Sequence(*b);
        });
        _lookupDirty = false;
        _lookupHasDead = false;
    } else if (_lookupHasDead) {
        DropDeadFromLookupList();
    }
    return _lookupList;
}
