/*
 * Connects a collider component to the physics world for as long as it is active. Creation,
 * destruction, activation and reparenting add it to the world or take it out, while changes to its
 * settings are stored first and then reported. Each path asks for the current world and does
 * without one if there is none. The world's side of the collider is its proxy, which also tells
 * whether it is in the world and which body it belongs to.
 */
#include <cmath>
#include <utility>

#include "platform/Physics.h"
#include "platform/SceneObject.h"
#include "platform/Transform.h"
#include "runtime/core/TransformChanges.h"
#include "runtime/physics/BodyProxy.h"
#include "runtime/physics/ColliderProxy.h"
#include "runtime/physics/PhysicsWorld.h"

namespace {
Vec3 Abs(Vec3 v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}
}  // namespace

Collider::~Collider() {
    // Only a collider that still has a proxy is left to remove here.
    if (PhysicsWorld* world = PhysicsWorld::Current(); world && _proxy) world->RemoveCollider(*this);
}

void Collider::OnCreate() {
    if (PhysicsWorld* world = PhysicsWorld::Current()) world->AddCollider(*this);
}

void Collider::OnDestroy() {
    if (PhysicsWorld* world = PhysicsWorld::Current()) world->RemoveCollider(*this);
}

void Collider::OnActiveInHierarchyChanged(bool active) {
    PhysicsWorld* world = PhysicsWorld::Current();
    if (!world) return;
    if (active) {
        world->AddCollider(*this);
    } else {
        world->RemoveCollider(*this);
    }
}

// Moved under another body (or out from under one): it joins the world again with the body it now
// belongs to. Its contacts start afresh, as for any collider entering the world.
void Collider::OnTransformParentChanged() {
    PhysicsWorld* world = PhysicsWorld::Current();
    if (!world || !_proxy) return;
    TransformChanges::Watch(GetTransform());  // its new parents move it too
    const BodyProxy* linked = _proxy->Body();
    const Rigidbody* now = GetSceneObject().GetComponentInParent<Rigidbody>();
    // The same owner, or no body before and after, keeps the proxy and with it the contacts.
    if ((linked ? &linked->Owner() : nullptr) == now) return;
    world->RemoveCollider(*this);
    world->AddCollider(*this);
}

void Collider::SetIsTrigger(bool isTrigger) {
    if (_isTrigger == isTrigger) return;
    _isTrigger = isTrigger;
    if (PhysicsWorld* world = PhysicsWorld::Current()) world->TriggerChanged(*this);
}

void Collider::SetLayer(std::string layer) {
    if (_layer == layer) return;
    _layer = std::move(layer);
    if (PhysicsWorld* world = PhysicsWorld::Current()) world->LayerChanged(*this);
}

void Collider::SetCenter(Vec3 center) {
    // The centre is not part of the geometry, but the proxy works it into the pose it reads, so a
    // change is reported like a new size.
    _center = center;
    ShapeChanged();
}

void Collider::ShapeChanged() {
    if (PhysicsWorld* world = PhysicsWorld::Current()) world->ColliderChanged(*this);
}

Rigidbody* Collider::AttachedBody() const {
    // In the world the proxy's link decides, even when it says there is no body; the hierarchy is
    // searched only without a proxy.
    if (_proxy) return _proxy->Body() ? &_proxy->Body()->Owner() : nullptr;
    return GetSceneObject().GetComponentInParent<Rigidbody>();
}

Bounds Collider::WorldBounds() const {
    const Transform& t = GetTransform();
    const Geometry g = ScaledGeometry(t.LossyScale());
    const Quat rotation = t.Rotation();
    Bounds bounds{t.TransformPoint(_center), Vec3::Zero()};
    switch (g.kind) {
        case Geometry::Kind::Sphere:
            bounds.extents = {g.radius, g.radius, g.radius};
            break;
        case Geometry::Kind::Capsule:
            // The rotated half segment gives the reach of the core along each world axis, and the
            // caps add the radius: half segment 1 and radius 0.5, lying along x, give (1.5, 0.5,
            // 0.5).
            bounds.extents =
                Abs(rotation * Vec3{0.0f, g.halfSegment, 0.0f}) + Vec3{g.radius, g.radius, g.radius};
            break;
        case Geometry::Kind::Box:
            // Each rotated half edge adds its reach on every world axis. A cube of half size 1
            // turned 45 degrees about y reaches about 0.707 + 0.707 = 1.414 along x and z.
            bounds.extents = Abs(rotation * Vec3{g.halfSize.x, 0, 0}) +
                             Abs(rotation * Vec3{0, g.halfSize.y, 0}) +
                             Abs(rotation * Vec3{0, 0, g.halfSize.z});
            break;
    }
    return bounds;
}
