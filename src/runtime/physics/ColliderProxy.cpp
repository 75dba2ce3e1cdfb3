/*
 * Gives a collider its presence in the Bullet world. A solid collider on a body lends its shape to
 * that body and has no engine object of its own; a trigger on a body gets a kinematic object that
 * follows it, and a collider without a body gets a static one. Attach chooses between these, Sync
 * carries later transform changes over, and Detach undoes the attachment but keeps the object as a
 * spare. User pointers and tags on the engine objects lead from Bullet's results back to the
 * proxies.
 */
#include "runtime/physics/ColliderProxy.h"

#include <btBulletDynamicsCommon.h>

#include <new>

#include "platform/SceneObject.h"
#include "platform/Transform.h"
#include "runtime/physics/BodyProxy.h"
#include "runtime/physics/BulletMath.h"

using BulletMath::ToBullet;

ColliderProxy::ColliderProxy(Collider& collider, uint32_t id, Parts parts)
    : _collider(&collider),
      _id(id),
      _shape(collider.ScaledGeometry(collider.GetTransform().LossyScale()), std::move(parts.shape)),
      _spareObject(std::move(parts.object)) {
    _shape.Get().setUserPointer(this);
}

// Without a collider the proxy only holds a shape and an object for ReleaseParts to hand on;
// Attach would read the null collider.
ColliderProxy::ColliderProxy(const Collider::Geometry& geometry)
    : _collider(nullptr), _id(0), _shape(geometry), _spareObject(std::make_unique<btCollisionObject>()) {
    _shape.Get().setUserPointer(this);
}

void ColliderProxy::KeepObject() {
    // A solid on a body has no object of its own, so a spare is made ahead for a later MakeObject
    // or for ReleaseParts.
    if (!_object && !_spareObject) _spareObject = std::make_unique<btCollisionObject>();
}

ColliderProxy::Parts::Parts() = default;
ColliderProxy::Parts::Parts(std::unique_ptr<btCollisionShape> s, std::unique_ptr<btCollisionObject> o)
    : shape(std::move(s)), object(std::move(o)) {}
ColliderProxy::Parts::Parts(Parts&&) noexcept = default;
ColliderProxy::Parts::~Parts() = default;

// Detach comes first: the next user rebuilds the object in place, so it must have left the world.
ColliderProxy::Parts ColliderProxy::ReleaseParts() {
    return {_shape.Release(), _object ? std::move(_object) : std::move(_spareObject)};
}

ColliderProxy::~ColliderProxy() = default;

ColliderProxy* ColliderProxy::FromEngine(const btCollisionObject& object, int childIndex) {
    // The tag says which type the user pointer has, so it is checked before the cast. The child
    // index matters only for a body, where it picks one of the solids.
    switch (object.getUserIndex()) {
        case EngineTag::Body:
            return static_cast<const BodyProxy*>(object.getUserPointer())->SolidAt(childIndex);
        case EngineTag::Collider:
            return static_cast<ColliderProxy*>(object.getUserPointer());
        default:
            return nullptr;
    }
}

const BodyProxy* ColliderProxy::BodyOf(const btCollisionObject& object) {
    switch (object.getUserIndex()) {
        case EngineTag::Body:
            return static_cast<const BodyProxy*>(object.getUserPointer());
        case EngineTag::Collider:
            return static_cast<const ColliderProxy*>(object.getUserPointer())->Body();
        default:
            return nullptr;
    }
}

uint64_t ColliderProxy::LayersOf(const btCollisionObject& object) {
    switch (object.getUserIndex()) {
        case EngineTag::Body:
            return static_cast<const BodyProxy*>(object.getUserPointer())->Layers();
        case EngineTag::Collider:
            return static_cast<const ColliderProxy*>(object.getUserPointer())->LayerBit();
        default:
            return 0;
    }
}

const ColliderProxy* ColliderProxy::FromShape(const btCollisionShape& shape) {
    return static_cast<const ColliderProxy*>(shape.getUserPointer());
}

btCollisionObject* ColliderProxy::EngineObject() const {
    if (_object) return _object.get();
    return _body ? &_body->Body() : nullptr;
}

void ColliderProxy::Attach(BodyProxy* body, btDiscreteDynamicsWorld& world) {
    _body = body;
    _trigger = _collider->IsTrigger();
    _attached = true;
    // Needs _body set already, since the pose relative to the body is worked out only then, and
    // both branches below build on what is read here.
    ReadTransform();
    if (body && !_trigger) {
        body->AddSolid(*this);
    } else {
        MakeObject(world);
    }
}

void ColliderProxy::MakeObject(btDiscreteDynamicsWorld& world) {
    if (_spareObject) {
        // Rebuilding in place clears all flags and state of the previous use while keeping the
        // allocation.
        _spareObject->~btCollisionObject();
        ::new (static_cast<void*>(_spareObject.get())) btCollisionObject();
        _object = std::move(_spareObject);
    } else {
        _object = std::make_unique<btCollisionObject>();
    }
    _object->setCollisionShape(&_shape.Get());
    _object->setUserPointer(this);
    _object->setUserIndex(EngineTag::Collider);
    const int response = _trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0;
    if (_body) {
        _object->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT | response);
        _object->forceActivationState(DISABLE_DEACTIVATION);
        // The pose is set before the object is added, because Bullet computes its first bounds
        // from it.
        FollowBody(_body->Pose());
        world.addCollisionObject(_object.get(), EngineGroup::Moving,
                                 EngineGroup::Static | EngineGroup::Moving);
        _body->AddTrigger(*this);
        return;
    }
    _object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT | response);
    _object->setWorldTransform(ToBullet(_worldPosition, _worldRotation));
    // The mask leaves Static out, so that statics are not tested against each other.
    world.addCollisionObject(_object.get(), EngineGroup::Static, EngineGroup::Moving);
    // Statics are only re-bounded when game code moves them, not on every step.
    _object->forceActivationState(ISLAND_SLEEPING);
}

void ColliderProxy::Detach(btDiscreteDynamicsWorld& world) {
    if (!_attached) return;
    // An object of its own means a trigger or a static; without one, an attached collider is a
    // solid in its body's shape. _body is cleared only after the body has let go of it.
    if (_object) {
        world.removeCollisionObject(_object.get());
        if (_body) _body->RemoveTrigger(*this);
        _spareObject = std::move(_object);
    } else if (_body) {
        _body->RemoveSolid(*this);
    }
    _body = nullptr;
    _attached = false;
}

// Takes in scale, pose and version together and returns whether the shape changed size. The local
// pose is in world units, with the body's rotation undone: a body at (10, 0, 0) turned 180 degrees
// about y and a collider at (10, 0, 2) give (0, 0, -2).
bool ColliderProxy::ReadTransform() {
    const Transform& t = _collider->GetTransform();
    _syncedVersion = t.WorldVersion();
    const bool resized = _shape.Resize(_collider->ScaledGeometry(t.LossyScale()));
    _worldPosition = t.TransformPoint(_collider->Center());
    _worldRotation = t.Rotation();
    if (_body) {
        const Transform& bodyTransform = _body->Owner().GetTransform();
        const Quat toBody = bodyTransform.Rotation().Inverse();
        _localPosition = toBody * (_worldPosition - bodyTransform.Position());
        _localRotation = (toBody * _worldRotation).Normalized();
        _localPose = ToBullet(_localPosition, _localRotation);
    }
    return resized;
}

bool ColliderProxy::Sync(btDiscreteDynamicsWorld& world, bool force) {
    if (!_attached) return false;
    // An unchanged version means that nothing moved; force is for changes the transform doesn't
    // show, such as a new centre or size.
    if (!force && _collider->GetTransform().WorldVersion() == _syncedVersion) return false;
    const bool resized = ReadTransform();
    if (!_object) {
        if (_body) _body->UpdateSolid(*this, resized);
        return true;
    }
    if (_body) {
        FollowBody(_body->Pose());
    } else {
        _object->setWorldTransform(ToBullet(_worldPosition, _worldRotation));
    }
    // A sleeping static gets no new bounds from the step, so they are updated here.
    world.updateSingleAabb(_object.get());
    return true;
}

void ColliderProxy::MarkSynced() {
    // Accepts the current transform without reading it, so the next unforced Sync skips it.
    _syncedVersion = _collider->GetTransform().WorldVersion();
}

void ColliderProxy::FollowBody(const btTransform& bodyPose) {
    _object->setWorldTransform(bodyPose * _localPose);
}

void ColliderProxy::WakeStatic() {
    // Bullet skips a pair when both objects sleep; an active static keeps its pairs with sleeping
    // bodies processed until SettleStatic.
    if (IsStaticObject()) _object->forceActivationState(ACTIVE_TAG);
}

void ColliderProxy::SetResting(bool resting) {
    // Applies only to triggers on a body; waking restores the state MakeObject gave them.
    if (_object && _body) _object->forceActivationState(resting ? ISLAND_SLEEPING : DISABLE_DEACTIVATION);
}

void ColliderProxy::SettleStatic() {
    if (IsStaticObject()) _object->forceActivationState(ISLAND_SLEEPING);
}

void ColliderProxy::Retire(uint64_t step) {
    // Detach has to come before this, as Sync reads the collider of an attached proxy.
    _collider = nullptr;
    _retiredStep = step;
}
