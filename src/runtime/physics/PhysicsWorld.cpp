#include "runtime/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <new>
#include <stdexcept>

#include "platform/SceneObject.h"
#include "platform/Transform.h"
#include "runtime/core/RuntimeAccess.h"
#include "runtime/core/TransformChanges.h"
#include "runtime/physics/BodyProxy.h"
#include "runtime/physics/BulletMath.h"
#include "runtime/physics/CapsuleBoxAlgorithm.h"
#include "runtime/physics/ColliderProxy.h"
#include "runtime/physics/EngineAllocations.h"

REGISTER_RUNTIME_SYSTEM(PhysicsWorld, 100);

namespace {

PhysicsWorld* g_current = nullptr;
// Spare proxies kept for bodies and colliders to come; beyond these (or than copies made ready
// need) they are freed.
constexpr size_t MaxSpareProxies = 256;
// Room for a busy level's moving statics and leaving colliders, so that a step allocates nothing.
constexpr size_t ColliderListsRoom = 512;

// Group test, layer test, and a body never touches its own colliders (a character's pick-up
// trigger sits on the character).
struct PairFilter final : btOverlapFilterCallback {
    const LayerTable* layers = nullptr;

    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask)) return false;
        if (!(p1->m_collisionFilterGroup & p0->m_collisionFilterMask)) return false;
        const auto& o0 = *static_cast<const btCollisionObject*>(p0->m_clientObject);
        const auto& o1 = *static_cast<const btCollisionObject*>(p1->m_clientObject);
        if (!layers->Collide(ColliderProxy::LayersOf(o0), ColliderProxy::LayersOf(o1))) return false;
        const BodyProxy* b0 = ColliderProxy::BodyOf(o0);
        return !b0 || b0 != ColliderProxy::BodyOf(o1);
    }
};

// A body with several solid colliders on different layers passes the pair test above when any of
// them may collide; each pair of shapes is tested here.
bool ShapesCollide(const btCollisionShape* s0, const btCollisionShape* s1) {
    const ColliderProxy* c0 = ColliderProxy::FromShape(*s0);
    const ColliderProxy* c1 = ColliderProxy::FromShape(*s1);
    if (!c0 || !c1 || !g_current) return true;
    return g_current->Layers().Collide(c0->LayerBit(), c1->LayerBit());
}

// A collider whose object is on its way out (deactivated, or under an object being destroyed).
bool Leaving(const Collider& collider) {
    const SceneObject& object = collider.GetSceneObject();
    if (!object.ActiveInHierarchy()) return true;
    for (const Transform* t = &object.GetTransform(); t; t = t->Parent())
        if (t->GetSceneObject().IsDestroyed()) return true;
    return false;
}

}  // namespace

struct PhysicsWorld::Engine {
    Engine() { CapsuleBoxAlgorithm::Register(dispatcher, capsuleBox, boxCapsule); }

    PairFilter filter;
    CapsuleBoxAlgorithm::CreateFunc capsuleBox{false};
    CapsuleBoxAlgorithm::CreateFunc boxCapsule{true};
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
};

PhysicsWorld::PhysicsWorld() {
    if (g_current) throw std::logic_error("only one physics world may exist at a time");
    EngineAllocations::Install();
    _engine = std::make_unique<Engine>();
    g_current = this;
    btDiscreteDynamicsWorld& world = _engine->world;
    _engine->filter.layers = &_layers;
    world.getPairCache()->setOverlapFilterCallback(&_engine->filter);
    gCompoundChildShapePairCallback = &ShapesCollide;
    gCompoundCompoundChildShapePairCallback = &ShapesCollide;
    world.setGravity(BulletMath::ToBullet(_gravity));
    // Statics are re-bounded when they move; moving objects every step anyway.
    world.setForceUpdateAllAabbs(false);
    // Resting bodies settle a little into what they rest on, so their contact stays touching
    // instead of flickering around zero distance.
    world.getSolverInfo().m_linearSlop = 0.005f;
    _awakeStatics.reserve(ColliderListsRoom);
    _unattached.reserve(ColliderListsRoom);
    _leaving.reserve(ColliderListsRoom);
    _retired.reserve(ColliderListsRoom);
    _spareColliderRoom = MaxSpareProxies;
    _spareColliders.reserve(_spareColliderRoom);
    _spareBodies.reserve(MaxSpareProxies);
}

PhysicsWorld::~PhysicsWorld() {
    btDiscreteDynamicsWorld& world = World();
    for (auto& c : _colliders) {
        c->Detach(world);
        RuntimeAccess::Proxy(*c->Owner()) = nullptr;
    }
    _colliders.clear();
    for (auto& b : _bodies) RuntimeAccess::Proxy(b->Owner()) = nullptr;
    _bodies.clear();
    _retired.clear();
    TransformChanges::Clear();
    gCompoundChildShapePairCallback = nullptr;
    gCompoundCompoundChildShapePairCallback = nullptr;
    g_current = nullptr;
}

PhysicsWorld* PhysicsWorld::Current() {
    return g_current;
}

btDiscreteDynamicsWorld& PhysicsWorld::World() const {
    return _engine->world;
}

void PhysicsWorld::SetGravity(Vec3 gravity) {
    _gravity = gravity;
    World().setGravity(BulletMath::ToBullet(gravity));
    for (auto& b : _bodies) b->ApplySettings(gravity);
}

// ---- the step ------------------------------------------------------------------------------------

void PhysicsWorld::OnPhysicsStep(float dt) {
    ++_step;
    for (auto& b : _bodies) b->PushIfMoved();
    SyncColliders();
    for (auto& b : _bodies) {
        b->MoveTriggers();
        b->ApplyForces();
    }
    World().stepSimulation(dt, 0, dt);
    for (auto& b : _bodies) {
        b->ApplyDrag(dt);
        b->Pull();
    }
    // What changed since the sync is the bodies' own moves, which their colliders already follow.
    TransformChanges::Clear();
    _contacts.Update(*World().getDispatcher());
    SettleStatics();
    FreeRetired();
}

void PhysicsWorld::WakeIfStatic(ColliderProxy& proxy) {
    if (!proxy.IsStaticObject()) return;
    proxy.WakeStatic();
    _awakeStatics.push_back(&proxy);
}

void PhysicsWorld::SettleStatics() {
    for (ColliderProxy* c : _awakeStatics) c->SettleStatic();
    _awakeStatics.clear();
}

// Only colliders at or below a transform that changed since the last step can have moved.
void PhysicsWorld::SyncColliders() {
    btDiscreteDynamicsWorld& world = World();
    std::erase_if(_unattached, [&](ColliderProxy* c) {
        if (Leaving(*c->Owner())) return false;
        c->Attach(FindBodyFor(*c->Owner()), world);  // outlived a body that left
        return true;
    });
    const std::vector<Transform*>& changed = TransformChanges::Changed();
    for (size_t i = 0; i < changed.size(); ++i) SyncBelow(*changed[i]);
    TransformChanges::Clear();
}

void PhysicsWorld::SyncBelow(const Transform& transform) {
    for (const auto& component : transform.GetSceneObject().Components()) {
        if (!RuntimeAccess::IsCollider(*component)) continue;
        const auto* collider = static_cast<const Collider*>(component.get());
        ColliderProxy* proxy = RuntimeAccess::Proxy(*collider);
        if (proxy && proxy->Sync(World(), false)) WakeIfStatic(*proxy);
    }
    for (const Transform* child : transform.Children())
        if (TransformChanges::IsWatched(*child)) SyncBelow(*child);
}

namespace {

// Builds a proxy afresh in the memory of a spare one, taking over its engine objects.
template <class Proxy, class... Args>
std::unique_ptr<Proxy> Rebuilt(std::unique_ptr<Proxy> spare, Args&&... args) {
    typename Proxy::Parts parts = spare->ReleaseParts();
    spare->~Proxy();
    ::new (static_cast<void*>(spare.get())) Proxy(std::forward<Args>(args)..., std::move(parts));
    return spare;
}
}  // namespace

void PhysicsWorld::OnCopiesReadied(const SceneObject& templateRoot, size_t count) {
    const auto ready = [&](auto& self, const Transform& t) -> void {
        for (const auto& component : t.GetSceneObject().Components())
            if (RuntimeAccess::IsCollider(*component))
                ReadySpareColliders(*static_cast<const Collider*>(component.get()), count);
        for (const Transform* child : t.Children()) self(self, *child);
    };
    ready(ready, templateRoot.GetTransform());
}

// Spares of a kind are shared: the templates readied one after another need the largest count,
// not their sum.
void PhysicsWorld::ReadySpareColliders(const Collider& collider, size_t count) {
    const Collider::Geometry geometry = collider.ScaledGeometry(collider.GetTransform().LossyScale());
    size_t have = 0;
    for (auto& spare : _spareColliders)
        if (spare->Shape().Kind() == geometry.kind) {
            spare->KeepObject();
            ++have;
        }
    for (; have < count; ++have) _spareColliders.push_back(std::make_unique<ColliderProxy>(geometry));
    // Spares the copies hand back are kept too.
    _spareColliderRoom = std::max(_spareColliderRoom, _spareColliders.size());
    _spareColliders.reserve(_spareColliderRoom);
}

void PhysicsWorld::FreeRetired() {
    // A collider retired during this step's reports may still be named by the pairs kept for the
    // next diff; it is spare one step later.
    std::erase_if(_retired, [&](std::unique_ptr<ColliderProxy>& c) {
        if (c->RetiredStep() >= _step) return false;
        if (_spareColliders.size() < _spareColliderRoom) _spareColliders.push_back(std::move(c));
        return true;
    });
}

// ---- bodies --------------------------------------------------------------------------------------

void PhysicsWorld::AddBody(Rigidbody& body) {
    if (RuntimeAccess::Proxy(body)) return;
    if (_spareBodies.empty()) {
        _bodies.push_back(std::make_unique<BodyProxy>(body, World(), _gravity));
    } else {
        std::unique_ptr<BodyProxy> spare = std::move(_spareBodies.back());
        _spareBodies.pop_back();
        _bodies.push_back(Rebuilt(std::move(spare), body, World(), _gravity));
    }
    RuntimeAccess::Proxy(body) = _bodies.back().get();
    AdoptColliders(*RuntimeAccess::Proxy(body));
}

void PhysicsWorld::RemoveBody(Rigidbody& body) {
    BodyProxy* proxy = RuntimeAccess::Proxy(body);
    if (!proxy) return;
    RuntimeAccess::Proxy(body) = nullptr;              // so the colliders it leaves behind look past it
    std::vector<ColliderProxy*>& attached = _leaving;  // kept, so a body's exit allocates nothing
    attached.clear();
    proxy->CollectColliders(attached);
    btDiscreteDynamicsWorld& world = World();
    for (ColliderProxy* c : attached) {
        c->Detach(world);
        if (Leaving(*c->Owner())) {
            _unattached.push_back(c);  // joins again if it outlives its way out
        } else {
            c->Attach(FindBodyFor(*c->Owner()), world);
        }
    }
    proxy->Leave();
    std::erase_if(_bodies, [&](std::unique_ptr<BodyProxy>& b) {
        if (b.get() != proxy) return false;
        if (_spareBodies.size() < MaxSpareProxies) _spareBodies.push_back(std::move(b));
        return true;
    });
}

void PhysicsWorld::BodySettingsChanged(Rigidbody& body) {
    if (RuntimeAccess::Proxy(body)) RuntimeAccess::Proxy(body)->ApplySettings(_gravity);
}

BodyProxy* PhysicsWorld::FindBodyFor(const Collider& collider) const {
    for (const Transform* t = &collider.GetTransform(); t; t = t->Parent())
        if (const Rigidbody* body = t->GetSceneObject().GetComponent<Rigidbody>();
            body && RuntimeAccess::Proxy(*body))
            return RuntimeAccess::Proxy(*body);
    return nullptr;
}

// Colliders already in the world below a new body move with it from now on (a body added after its
// colliders, or nearer to them than the one they had).
void PhysicsWorld::AdoptColliders(BodyProxy& body) {
    const Transform& root = body.Owner().GetTransform();
    btDiscreteDynamicsWorld& world = World();
    for (auto& c : _colliders) {
        const Transform& t = c->Owner()->GetTransform();
        if (&t != &root && !t.IsChildOf(root)) continue;
        if (FindBodyFor(*c->Owner()) != &body || c->Body() == &body) continue;
        c->Detach(world);
        c->Attach(&body, world);
    }
}

// ---- colliders -----------------------------------------------------------------------------------

void PhysicsWorld::AddCollider(Collider& collider) {
    if (RuntimeAccess::Proxy(collider)) return;
    std::unique_ptr<ColliderProxy> proxy;
    const auto kind = collider.ScaledGeometry(collider.GetTransform().LossyScale()).kind;
    // A trigger or a static takes a spare that kept its engine object, a body's solid one that
    // has none (it was a solid too), so that neither builds one.
    const bool ownObject = collider.IsTrigger() || !FindBodyFor(collider);
    const auto fits = [&](const std::unique_ptr<ColliderProxy>& c) { return c->Shape().Kind() == kind; };
    auto spare = std::find_if(_spareColliders.begin(), _spareColliders.end(),
                              [&](const auto& c) { return fits(c) && c->HasEngineObject() == ownObject; });
    if (spare == _spareColliders.end())
        spare = std::find_if(_spareColliders.begin(), _spareColliders.end(), fits);
    if (spare != _spareColliders.end()) {
        proxy = Rebuilt(std::move(*spare), collider, ++_nextColliderId);
        *spare = std::move(_spareColliders.back());
        _spareColliders.pop_back();
    } else {
        proxy = std::make_unique<ColliderProxy>(collider, ++_nextColliderId);
    }
    proxy->SetLayerBit(_layers.Bit(collider.Layer()));
    TransformChanges::Watch(collider.GetTransform());
    RuntimeAccess::Proxy(collider) = proxy.get();
    proxy->SetListIndex(_colliders.size());
    proxy->Attach(FindBodyFor(collider), World());
    WakeIfStatic(*proxy);
    _colliders.push_back(std::move(proxy));
}

void PhysicsWorld::RemoveCollider(Collider& collider) {
    ColliderProxy* proxy = RuntimeAccess::Proxy(collider);
    if (!proxy) return;
    RuntimeAccess::Proxy(collider) = nullptr;
    std::erase(_unattached, proxy);
    proxy->Detach(World());
    proxy->Retire(_step);
    const size_t index = proxy->ListIndex();
    _retired.push_back(std::move(_colliders[index]));
    _colliders[index] = std::move(_colliders.back());
    _colliders.pop_back();
    if (index < _colliders.size()) _colliders[index]->SetListIndex(index);
}

void PhysicsWorld::ColliderChanged(Collider& collider) {
    if (RuntimeAccess::Proxy(collider) && RuntimeAccess::Proxy(collider)->Sync(World(), true))
        WakeIfStatic(*RuntimeAccess::Proxy(collider));
}

void PhysicsWorld::TriggerChanged(Collider& collider) {
    ColliderProxy* proxy = RuntimeAccess::Proxy(collider);
    if (!proxy) return;
    Reattach(*proxy);
}

void PhysicsWorld::LayerChanged(Collider& collider) {
    ColliderProxy* proxy = RuntimeAccess::Proxy(collider);
    if (!proxy) return;
    proxy->SetLayerBit(_layers.Bit(collider.Layer()));
    Reattach(*proxy);
}

void PhysicsWorld::Reattach(ColliderProxy& proxy) {
    proxy.Detach(World());
    proxy.Attach(FindBodyFor(*proxy.Owner()), World());
    WakeIfStatic(proxy);
}

// ---- layers --------------------------------------------------------------------------------------

void PhysicsWorld::AddLayerTable(const CollisionLayers& table) {
    _layers.AddTable(table);
    RefilterAll();
}

void PhysicsWorld::RemoveLayerTable(const CollisionLayers& table) {
    _layers.RemoveTable(table);
    RefilterAll();
}

void PhysicsWorld::RefilterAll() {
    btDiscreteDynamicsWorld& world = World();
    btCollisionObjectArray& objects = world.getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i) world.refreshBroadphaseProxy(objects[i]);
    // Pairs formed afresh are looked at even where bodies sleep.
    for (auto& b : _bodies) b->Body().activate();
}

// ---- the game's view -----------------------------------------------------------------------------

namespace {
PhysicsWorld& RunningWorld() {
    if (PhysicsWorld* world = PhysicsWorld::Current()) return *world;
    throw std::logic_error("no runtime host is running");
}
}  // namespace

Vec3 Physics::Gravity() {
    return RunningWorld().Gravity();
}
void Physics::SetGravity(Vec3 gravity) {
    RunningWorld().SetGravity(gravity);
}
