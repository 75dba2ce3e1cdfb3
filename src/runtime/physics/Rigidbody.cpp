/*
 * Keeps a body's settings and links the component to its engine body. While there is a proxy,
 * velocities are read from and written to the engine body; without one they live in _velocity and
 * _angularVelocity. Setters store the new value first and then tell the current world, if one
 * runs, so settings can also change while there is none.
 */
#include <btBulletDynamicsCommon.h>

#include "platform/Physics.h"
#include "platform/Registry.h"
#include "runtime/physics/BodyProxy.h"
#include "runtime/physics/BulletMath.h"
#include "runtime/physics/PhysicsWorld.h"

using BulletMath::FromBullet;
using BulletMath::ToBullet;

REGISTER_COMPONENT(Rigidbody);

void Rigidbody::Describe(TypeBuilder<Rigidbody>& type) {
    type.TakesNoSteps();
    type.Field("mass", &Rigidbody::_mass)
        .Range(0.0, 1e9)
        .Field("drag", &Rigidbody::_drag)
        .Range(0.0, 1e9)
        .Field("angularDrag", &Rigidbody::_angularDrag)
        .Range(0.0, 1e9)
        .Field("useGravity", &Rigidbody::_useGravity)
        .Field("isKinematic", &Rigidbody::_isKinematic)
        .Field("freezePositionX", &Rigidbody::_freezePositionX)
        .Field("freezePositionY", &Rigidbody::_freezePositionY)
        .Field("freezePositionZ", &Rigidbody::_freezePositionZ)
        .Field("freezeRotationX", &Rigidbody::_freezeRotationX)
        .Field("freezeRotationY", &Rigidbody::_freezeRotationY)
        .Field("freezeRotationZ", &Rigidbody::_freezeRotationZ);
}

// Takes out a body that still has its proxy, so that the world is not left with a component that
// is gone.
Rigidbody::~Rigidbody() {
    if (PhysicsWorld* world = PhysicsWorld::Current(); world && _proxy) world->RemoveBody(*this);
}

void Rigidbody::OnCreate() {
    if (PhysicsWorld* world = PhysicsWorld::Current()) world->AddBody(*this);
}

void Rigidbody::OnDestroy() {
    if (PhysicsWorld* world = PhysicsWorld::Current()) world->RemoveBody(*this);
}

void Rigidbody::OnActiveInHierarchyChanged(bool active) {
    PhysicsWorld* world = PhysicsWorld::Current();
    if (!world) return;
    if (active) {
        world->AddBody(*this);
    } else {
        world->RemoveBody(*this);
    }
}

// One factor per axis, 0 where frozen and 1 where free. Scaling by it clears the frozen axes: (3,
// 2, 1) with Y frozen becomes (3, 0, 1).
Vec3 Rigidbody::LinearLock() const {
    return {_freezePositionX ? 0.0f : 1.0f, _freezePositionY ? 0.0f : 1.0f, _freezePositionZ ? 0.0f : 1.0f};
}

Vec3 Rigidbody::AngularLock() const {
    return {_freezeRotationX ? 0.0f : 1.0f, _freezeRotationY ? 0.0f : 1.0f, _freezeRotationZ ? 0.0f : 1.0f};
}

void Rigidbody::SetMass(float mass) {
    _mass = mass;
    if (PhysicsWorld* world = PhysicsWorld::Current()) world->BodySettingsChanged(*this);
}

void Rigidbody::SetUseGravity(bool useGravity) {
    _useGravity = useGravity;
    if (PhysicsWorld* world = PhysicsWorld::Current()) world->BodySettingsChanged(*this);
}

void Rigidbody::SetIsKinematic(bool isKinematic) {
    _isKinematic = isKinematic;
    if (PhysicsWorld* world = PhysicsWorld::Current()) world->BodySettingsChanged(*this);
}

void Rigidbody::SetFreezePosition(bool x, bool y, bool z) {
    _freezePositionX = x;
    _freezePositionY = y;
    _freezePositionZ = z;
    // Must follow the three flags, since LinearLock() reads them. This clears the stored velocity,
    // the one that Velocity() returns while there is no proxy.
    _velocity = Vec3::Scale(_velocity, LinearLock());
    if (PhysicsWorld* world = PhysicsWorld::Current()) world->BodySettingsChanged(*this);
}

void Rigidbody::SetFreezeRotation(bool x, bool y, bool z) {
    _freezeRotationX = x;
    _freezeRotationY = y;
    _freezeRotationZ = z;
    _angularVelocity = Vec3::Scale(_angularVelocity, AngularLock());
    if (PhysicsWorld* world = PhysicsWorld::Current()) world->BodySettingsChanged(*this);
}

Vec3 Rigidbody::Velocity() const {
    return _proxy ? FromBullet(_proxy->Body().getLinearVelocity()) : _velocity;
}

// A body without a proxy counts as awake.
bool Rigidbody::IsSleeping() const {
    return _proxy && !_proxy->Body().isActive();
}

void Rigidbody::WakeUp() {
    if (_proxy) _proxy->Body().activate();
}

void Rigidbody::SetVelocity(Vec3 velocity) {
    // A locked axis stays still whatever game code asks.
    const Vec3 locked = Vec3::Scale(velocity, LinearLock());
    if (_proxy) {
        // Bullet does not move a sleeping body, and setting its velocity does not wake it.
        _proxy->Body().activate();
        _proxy->Body().setLinearVelocity(ToBullet(locked));
    } else {
        _velocity = locked;
    }
}

Vec3 Rigidbody::AngularVelocity() const {
    return _proxy ? FromBullet(_proxy->Body().getAngularVelocity()) : _angularVelocity;
}

void Rigidbody::SetAngularVelocity(Vec3 angularVelocity) {
    const Vec3 locked = Vec3::Scale(angularVelocity, AngularLock());
    if (_proxy) {
        _proxy->Body().activate();
        _proxy->Body().setAngularVelocity(ToBullet(locked));
    } else {
        _angularVelocity = locked;
    }
}

// Force mode only adds to _pendingForce, so calls sum up until the physics step applies them. The
// other modes change the velocity at once by force / mass: 10 on a mass of 2 adds 5. They go
// through SetVelocity(), which keeps frozen axes still and wakes the body.
void Rigidbody::AddForce(Vec3 force, ForceMode mode) {
    if (mode == ForceMode::Force) {
        _pendingForce += force;
        return;
    }
    // Also keeps the division below away from a zero mass.
    if (_isKinematic || _mass <= 0.0f) return;
    SetVelocity(Velocity() + force / _mass);
}
