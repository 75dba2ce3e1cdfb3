#include "runtime/physics/BodyProxy.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <new>

#include "platform/SceneObject.h"
#include "platform/Transform.h"
#include "runtime/core/RuntimeAccess.h"
#include "runtime/physics/BulletMath.h"
#include "runtime/physics/ColliderProxy.h"

using BulletMath::FromBullet;
using BulletMath::ToBullet;

namespace {
// A body with no mass would be static to the engine; this one is merely very light.
constexpr float MinMass = 1e-7f;
// Below these a body rests; after the engine's 2 s of rest it sleeps. Low enough that nothing the
// player could see stops short.
constexpr float SleepLinearSpeed = 0.05f;
constexpr float SleepAngularSpeed = 0.05f;
}  // namespace

BodyProxy::BodyProxy(Rigidbody& owner, btDiscreteDynamicsWorld& world, Vec3 gravity, Parts parts)
    : _owner(&owner),
      _world(world),
      _compound(parts.compound ? std::move(parts.compound) : std::make_unique<btCompoundShape>()),
      _solids(std::move(parts.solids)),
      _triggers(std::move(parts.triggers)) {
    // A kept compound left the world empty (its solids went before the body did); made sure of.
    for (int i = _compound->getNumChildShapes(); i-- > 0;) _compound->removeChildShapeByIndex(i);
    _solids.clear();
    _triggers.clear();
    btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, _compound.get());
    // Drag is ours (it must allow values above 1), so the engine's damping stays off.
    info.m_linearDamping = 0.0f;
    info.m_angularDamping = 0.0f;
    if (parts.body) {
        parts.body->~btRigidBody();
        ::new (static_cast<void*>(parts.body.get())) btRigidBody(info);
        _body = std::move(parts.body);
    } else {
        _body = std::make_unique<btRigidBody>(info);
    }
    _body->setUserPointer(this);
    _body->setUserIndex(EngineTag::Body);
    _body->setSleepingThresholds(SleepLinearSpeed, SleepAngularSpeed);
    const Transform& t = owner.GetTransform();
    const btTransform pose = ToBullet(t.Position(), t.Rotation());
    _body->setWorldTransform(pose);
    _body->setInterpolationWorldTransform(pose);
    _syncedVersion = t.WorldVersion();
    Configure(gravity);
    _world.addRigidBody(_body.get(), EngineGroup::Moving, EngineGroup::Static | EngineGroup::Moving);
    _inWorld = true;
    _body->setLinearVelocity(ToBullet(RuntimeAccess::StoredVelocity(owner)));
    _body->setAngularVelocity(ToBullet(RuntimeAccess::StoredAngularVelocity(owner)));
}

BodyProxy::~BodyProxy() {
    Leave();
}

void BodyProxy::Leave() {
    if (!_inWorld) return;
    _inWorld = false;
    RuntimeAccess::StoredVelocity(*_owner) = FromBullet(_body->getLinearVelocity());
    RuntimeAccess::StoredAngularVelocity(*_owner) = FromBullet(_body->getAngularVelocity());
    _world.removeRigidBody(_body.get());
}

BodyProxy::Parts::Parts() = default;
BodyProxy::Parts::Parts(Parts&&) noexcept = default;
BodyProxy::Parts::~Parts() = default;

BodyProxy::Parts BodyProxy::ReleaseParts() {
    Leave();
    Parts parts;
    parts.compound = std::move(_compound);
    parts.body = std::move(_body);
    parts.solids = std::move(_solids);
    parts.triggers = std::move(_triggers);
    return parts;
}

ColliderProxy* BodyProxy::SolidAt(int childIndex) const {
    if (_direct) return _solids.front();  // the engine names no child index for a plain shape
    if (childIndex < 0 || childIndex >= static_cast<int>(_solids.size())) return nullptr;
    return _solids[static_cast<size_t>(childIndex)];
}

uint64_t BodyProxy::Layers() const {
    uint64_t layers = 0;
    for (const ColliderProxy* c : _solids) layers |= c->LayerBit();
    return layers;
}

void BodyProxy::RefilterIfLayersChanged(uint64_t before) {
    if (Layers() != before && _body->getBroadphaseHandle()) _world.refreshBroadphaseProxy(_body.get());
}

bool BodyProxy::Holds(const ColliderProxy& collider) const {
    const int index = collider.ChildIndex();
    return index >= 0 && index < static_cast<int>(_solids.size()) &&
           _solids[static_cast<size_t>(index)] == &collider;
}

void BodyProxy::CollectColliders(std::vector<ColliderProxy*>& out) const {
    out.insert(out.end(), _solids.begin(), _solids.end());
    out.insert(out.end(), _triggers.begin(), _triggers.end());
}

// ---- attached colliders --------------------------------------------------------------------------

void BodyProxy::AddSolid(ColliderProxy& collider) {
    const uint64_t layers = Layers();
    RefreshCompound();
    _compound->addChildShape(collider.LocalPose(), &collider.Shape().Get());
    collider.SetChildIndex(static_cast<int>(_solids.size()));
    _solids.push_back(&collider);
    ChooseShape();
    UpdateMass();
    RefilterIfLayersChanged(layers);
    _body->activate();
}

void BodyProxy::RemoveSolid(ColliderProxy& collider) {
    if (!Holds(collider)) return;
    const uint64_t layers = Layers();
    const int index = collider.ChildIndex();
    // The engine moves its last child into the gap; the list mirrors that so indices keep matching.
    _compound->removeChildShapeByIndex(index);
    _compound->recalculateLocalAabb();
    _solids[static_cast<size_t>(index)] = _solids.back();
    _solids.pop_back();
    if (index < static_cast<int>(_solids.size())) _solids[static_cast<size_t>(index)]->SetChildIndex(index);
    collider.SetChildIndex(-1);
    ChooseShape();
    UpdateMass();
    RefilterIfLayersChanged(layers);
    _body->activate();
}

void BodyProxy::UpdateSolid(ColliderProxy& collider, bool resized) {
    if (!Holds(collider)) return;
    const int index = collider.ChildIndex();
    if (_direct) {
        _compoundStale = true;
    } else {
        _compound->updateChildTransform(index, collider.LocalPose(), true);
    }
    const bool wasDirect = _direct;
    ChooseShape();
    if (resized || wasDirect != _direct) UpdateMass();
    _body->activate();  // a collider that grew or moved may now touch something
}

btTransform BodyProxy::Pose() const {
    return _body->getWorldTransform() * _offsetInverse;
}

void BodyProxy::RefreshCompound() {
    if (!_compoundStale) return;
    _compoundStale = false;
    if (_solids.size() == 1) _compound->updateChildTransform(0, _solids.front()->LocalPose(), true);
}

void BodyProxy::ChooseShape() {
    const bool direct = _solids.size() == 1;
    const btTransform offset = direct ? _solids.front()->LocalPose() : btTransform::getIdentity();
    // The object stays where it is; the engine body moves to the new offset.
    const btTransform pose = Pose();
    const btTransform interpolated = _body->getInterpolationWorldTransform() * _offsetInverse;
    _offset = offset;
    _offsetInverse = offset.inverse();
    _body->setWorldTransform(pose * offset);
    _body->setInterpolationWorldTransform(interpolated * offset);
    btCollisionShape* shape =
        direct ? &_solids.front()->Shape().Get() : static_cast<btCollisionShape*>(_compound.get());
    if (_body->getCollisionShape() == shape) {
        _direct = direct;
        if (btBroadphaseProxy* handle = _body->getBroadphaseHandle(); handle && direct)
            _world.updateSingleAabb(_body.get());
        return;
    }
    _direct = direct;
    _body->setCollisionShape(shape);
    // Pair algorithms are made for a pair of shape kinds; the next step makes fresh ones, and the
    // contact goes on as long as the colliders still touch.
    if (btBroadphaseProxy* handle = _body->getBroadphaseHandle())
        _world.getBroadphase()->getOverlappingPairCache()->cleanProxyFromPairs(handle,
                                                                               _world.getDispatcher());
}

void BodyProxy::AddTrigger(ColliderProxy& collider) {
    _triggers.push_back(&collider);
    _body->activate();  // the next step places it, and its triggers wake with it
}

void BodyProxy::RemoveTrigger(ColliderProxy& collider) {
    std::erase(_triggers, &collider);
}

// ---- settings ------------------------------------------------------------------------------------

void BodyProxy::ApplySettings(Vec3 gravity) {
    if (RuntimeAccess::Kinematic(*_owner) == _kinematic) {
        Configure(gravity);
        return;
    }
    // The engine sorts bodies into moving and kinematic ones when they are added.
    _world.removeRigidBody(_body.get());
    Configure(gravity);
    _world.addRigidBody(_body.get(), EngineGroup::Moving, EngineGroup::Static | EngineGroup::Moving);
}

void BodyProxy::Configure(Vec3 gravity) {
    _kinematic = RuntimeAccess::Kinematic(*_owner);
    int flags = _body->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    if (_kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    _body->setCollisionFlags(flags);
    _body->setLinearFactor(ToBullet(RuntimeAccess::LinearLock(*_owner)));
    _body->setAngularFactor(ToBullet(RuntimeAccess::AngularLock(*_owner)));
    UpdateMass();
    const bool useGravity = RuntimeAccess::GravityOf(*_owner) && !_kinematic;
    int bodyFlags =
        _body->getFlags() & ~(BT_DISABLE_WORLD_GRAVITY | BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
    if (!useGravity) bodyFlags |= BT_DISABLE_WORLD_GRAVITY;
    // A body that turns about one axis at most has no gyroscopic effect to work out.
    const Vec3 turns = RuntimeAccess::AngularLock(*_owner);
    if (turns.x + turns.y + turns.z > 1) bodyFlags |= BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY;
    _body->setFlags(bodyFlags);
    _body->setGravity(useGravity ? ToBullet(gravity) : btVector3(0, 0, 0));
    _body->setLinearVelocity(_body->getLinearVelocity() * _body->getLinearFactor());
    _body->setAngularVelocity(_body->getAngularVelocity() * _body->getAngularFactor());
    _body->activate();
}

void BodyProxy::UpdateMass() {
    if (_kinematic) {
        _body->setMassProps(0.0f, btVector3(0, 0, 0));
        _body->updateInertiaTensor();
        return;
    }
    const float mass = std::max(RuntimeAccess::MassOf(*_owner), MinMass);
    btVector3 inertia(0.1f * mass, 0.1f * mass, 0.1f * mass);  // a bare body turns like a small ball
    if (!_solids.empty()) _body->getCollisionShape()->calculateLocalInertia(mass, inertia);
    _body->setMassProps(mass, inertia);
    _body->updateInertiaTensor();
}

// ---- the step ------------------------------------------------------------------------------------

void BodyProxy::PushIfMoved() {
    const Transform& t = _owner->GetTransform();
    const uint64_t version = t.WorldVersion();
    if (version == _syncedVersion) return;
    _syncedVersion = version;
    const btTransform pose = ToBullet(t.Position(), t.Rotation()) * _offset;
    _body->setWorldTransform(pose);
    _body->activate();
    // A kinematic body's velocity comes from how far it moved since the last step.
    if (!_kinematic) _body->setInterpolationWorldTransform(pose);
}

// The triggers of a sleeping body rest with it: nothing moves them, and their overlaps go on
// reporting as they were.
void BodyProxy::MoveTriggers() {
    if (_triggers.empty()) return;
    const bool awake = _body->isActive();
    if (!awake) {
        if (!_triggersResting)
            for (ColliderProxy* trigger : _triggers) trigger->SetResting(true);
        _triggersResting = true;
        return;
    }
    if (_triggersResting)
        for (ColliderProxy* trigger : _triggers) trigger->SetResting(false);
    _triggersResting = false;
    const btTransform pose = Pose();
    for (ColliderProxy* trigger : _triggers) trigger->FollowBody(pose);
}

void BodyProxy::ApplyForces() {
    const Vec3 force = RuntimeAccess::PendingForce(*_owner);
    RuntimeAccess::PendingForce(*_owner) = Vec3::Zero();
    if (_kinematic || (force.x == 0.0f && force.y == 0.0f && force.z == 0.0f)) return;
    _body->activate();
    _body->applyCentralForce(ToBullet(force));
}

void BodyProxy::ApplyDrag(float step) {
    if (_kinematic || !_body->isActive()) return;
    _body->setLinearVelocity(_body->getLinearVelocity() / (1.0f + RuntimeAccess::DragOf(*_owner) * step));
    _body->setAngularVelocity(_body->getAngularVelocity() /
                              (1.0f + RuntimeAccess::AngularDragOf(*_owner) * step));
}

void BodyProxy::Pull() {
    // A sleeping body has not moved.
    if (_kinematic || !_body->isActive()) return;
    Transform& t = _owner->GetTransform();
    const btTransform pose = Pose();
    t.SetPositionAndRotation(FromBullet(pose.getOrigin()), FromBullet(pose.getRotation()));
    _syncedVersion = t.WorldVersion();
    for (ColliderProxy* c : _solids) c->MarkSynced();
    for (ColliderProxy* c : _triggers) c->MarkSynced();
}
