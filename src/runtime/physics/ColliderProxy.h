#pragma once
#include <LinearMath/btTransform.h>

#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/Physics.h"
#include "runtime/physics/ColliderShape.h"

class BodyProxy;
class btCollisionObject;
class btCollisionShape;
class btDiscreteDynamicsWorld;

// What an engine object's user pointer points at, kept in its user index.
namespace EngineTag {
constexpr int Collider = 1;
constexpr int Body = 2;
}  // namespace EngineTag

// Broadphase groups. Two statics never pair: they could neither push nor report anything.
namespace EngineGroup {
constexpr int Static = 1;
constexpr int Moving = 2;
}  // namespace EngineGroup

// The engine side of one collider from the moment it enters the world. A solid collider on a body
// is a child of the body's compound shape; any other collider is an engine object of its own
// (static, or a trigger that follows its body). Each entry into the world makes a new proxy with a
// new id, so contacts of a collider that comes back start fresh.
class ColliderProxy {
public:
    // The engine objects of a proxy that left the world, handed to the next one of the same shape
    // kind so that a collider entering allocates nothing; each is resized or built afresh.
    struct Parts {
        Parts();  // out of line: the engine's types are incomplete here
        Parts(std::unique_ptr<btCollisionShape> shape, std::unique_ptr<btCollisionObject> object);
        Parts(Parts&&) noexcept;
        ~Parts();
        std::unique_ptr<btCollisionShape> shape;
        std::unique_ptr<btCollisionObject> object;
    };

    ColliderProxy(Collider& collider, uint32_t id, Parts parts = {});
    // A spare made before play, with an engine shape of the geometry's kind and an engine object.
    explicit ColliderProxy(const Collider::Geometry& geometry);
    ~ColliderProxy();
    Parts ReleaseParts();
    // A spare keeps an engine object even when it was a body's solid, for a trigger or a static
    // to take over.
    void KeepObject();
    bool HasEngineObject() const { return _object || _spareObject; }
    ColliderProxy(const ColliderProxy&) = delete;
    ColliderProxy& operator=(const ColliderProxy&) = delete;

    // The engine object (and compound child index) a contact point names, back to its collider.
    static ColliderProxy* FromEngine(const btCollisionObject& object, int childIndex);
    // The body an engine object moves with, or null for a static one.
    static const BodyProxy* BodyOf(const btCollisionObject& object);
    // The layer bits of an engine object: its collider's, or those of every solid on a body.
    static uint64_t LayersOf(const btCollisionObject& object);
    // The collider whose engine shape this is, or null.
    static const ColliderProxy* FromShape(const btCollisionShape& shape);

    Collider* Owner() const { return _collider; }  // null once it has left the world
    bool InWorld() const { return _collider != nullptr; }
    uint32_t Id() const { return _id; }
    BodyProxy* Body() const { return _body; }
    bool IsTrigger() const { return _trigger; }
    bool IsAttached() const { return _attached; }
    ColliderShape& Shape() { return _shape; }
    uint64_t LayerBit() const { return _layerBit; }
    void SetLayerBit(uint64_t bit) { _layerBit = bit; }
    // The engine object whose pairs this collider's contacts come from: its own, or its body's.
    btCollisionObject* EngineObject() const;

    void Attach(BodyProxy* body, btDiscreteDynamicsWorld& world);
    void Detach(btDiscreteDynamicsWorld& world);
    // Re-reads size and placement when the transform changed since the last sync, or when forced;
    // says whether it did.
    bool Sync(btDiscreteDynamicsWorld& world, bool force);
    // The transform moved with the body; nothing to push.
    void MarkSynced();
    // A trigger on a body takes the body's pose before every step.
    void FollowBody(const btTransform& bodyPose);
    void Retire(uint64_t step);
    // A static collider that game code moved or added is awake for the next step, so that its
    // pairs with sleeping bodies are looked at again (they begin, end or go on); then it rests.
    bool IsStaticObject() const { return _object && !_body; }
    void WakeStatic();
    // A trigger on a body rests while its body sleeps.
    void SetResting(bool resting);
    void SettleStatic();
    uint64_t RetiredStep() const { return _retiredStep; }

    // Placement in the body's frame (for colliders on a body).
    Vec3 LocalPosition() const { return _localPosition; }
    Quat LocalRotation() const { return _localRotation; }
    const btTransform& LocalPose() const { return _localPose; }
    int ChildIndex() const { return _childIndex; }
    void SetChildIndex(int index) { _childIndex = index; }
    size_t ListIndex() const { return _listIndex; }
    void SetListIndex(size_t index) { _listIndex = index; }

private:
    bool ReadTransform();
    void MakeObject(btDiscreteDynamicsWorld& world);

    Collider* _collider;
    uint32_t _id;
    ColliderShape _shape;
    BodyProxy* _body = nullptr;
    std::unique_ptr<btCollisionObject> _object;
    std::unique_ptr<btCollisionObject> _spareObject;  // kept between attachments
    bool _trigger = false;
    bool _attached = false;
    int _childIndex = -1;
    size_t _listIndex = 0;
    uint64_t _layerBit = 1;
    uint64_t _syncedVersion = 0;
    uint64_t _retiredStep = 0;
    Vec3 _worldPosition;
    Quat _worldRotation;
    Vec3 _localPosition;
    Quat _localRotation;
    btTransform _localPose = btTransform::getIdentity();  // the two above, as the engine takes them
};
