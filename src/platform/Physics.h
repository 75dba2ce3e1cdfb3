#pragma once
#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/RegistryFwd.h"
#include "platform/RuntimeAccess.h"

// Rigid bodies, colliders and their contacts.
//
// An object with a Rigidbody is simulated; its colliders, and those of its children that have no
// body of their own, move with it. A collider with no body anywhere above it is static and follows
// its transform when game code moves it. Trigger colliders push nothing; they only report overlaps.
// After every physics step the components of each collider's own object hear of its touching pairs:
// begin / persist / end for solid contacts, enter / stay / leave for triggers (see Component). A pair
// needs a body on at least one side: colliders without one never report each other. A body's
// colliders never touch each other. A collider that leaves the world (its object deactivated or
// destroyed) ends its pairs silently; when it comes back they start afresh.
//
// Every collider is on a named layer ("Default" unless set). The scene's CollisionLayers table lists
// pairs of layers whose colliders neither push each other nor report each other.

class Collider;
class Rigidbody;

enum class ForceMode { Force, Impulse };

struct ContactPoint {
    Vec3 point;
    Vec3 normal;              // from the other object towards the receiver
    float separation = 0.0f;  // negative while the colliders overlap
};

// What a collider's components are told about one touching pair. Valid during the call; copyable.
struct ContactReport {
    // Owns the other collider (a child object where the collider sits on a child).
    SceneObject* other = nullptr;
    Collider* otherCollider = nullptr;
    Collider* thisCollider = nullptr;
    int pointCount = 0;  // at least 1 for begin and persist, 0 for end
    std::array<ContactPoint, 4> points{};

    const ContactPoint& Point(int i) const { return points.at(static_cast<size_t>(i)); }
};

// A simulated body. Drag slows it every step by v <- v / (1 + drag x step), linear and angular.
class Rigidbody final : public Component {
public:
    static void Describe(TypeBuilder<Rigidbody>& type);
    ~Rigidbody() override;

    float Mass() const { return _mass; }
    void SetMass(float mass);
    float Drag() const { return _drag; }
    void SetDrag(float drag) { _drag = drag; }
    float AngularDrag() const { return _angularDrag; }
    void SetAngularDrag(float angularDrag) { _angularDrag = angularDrag; }
    bool UseGravity() const { return _useGravity; }
    void SetUseGravity(bool useGravity);
    // A kinematic body is moved by its transform only; it pushes others but nothing pushes it.
    bool IsKinematic() const { return _isKinematic; }
    void SetIsKinematic(bool isKinematic);

    Vec3 Velocity() const;
    void SetVelocity(Vec3 velocity);
    Vec3 AngularVelocity() const;  // radians per second
    void SetAngularVelocity(Vec3 angularVelocity);

    // An impulse changes the velocity by impulse / mass at once; a force changes it by
    // force x step / mass during the next physics step only.
    void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);

    // Locks along or about world axes.
    void SetFreezePosition(bool x, bool y, bool z);
    void SetFreezeRotation(bool x, bool y, bool z);

    // A body that has rested (slower than 5 cm/s, and turning slower than 0.05 rad/s) for 2 s
    // sleeps: it costs the engine nothing, its contacts stay as they were (and keep reporting),
    // and it wakes when game code moves it, sets its velocity, pushes it or changes it, or when
    // something moving or moved by code touches it.
    bool IsSleeping() const;
    void WakeUp();

protected:
    void OnCreate() override;
    void OnDestroy() override;
    void OnActiveInHierarchyChanged(bool active) override;

private:
    friend struct RuntimeAccess;

    Vec3 LinearLock() const;
    Vec3 AngularLock() const;

    float _mass = 1.0f;
    float _drag = 0.0f;
    float _angularDrag = 0.05f;
    bool _useGravity = true;
    bool _isKinematic = false;
    bool _freezePositionX = false, _freezePositionY = false, _freezePositionZ = false;
    bool _freezeRotationX = false, _freezeRotationY = false, _freezeRotationZ = false;

    // Kept here while the body is out of the world (not created yet, or inactive).
    Vec3 _velocity;
    Vec3 _angularVelocity;
    // Forces wait here until the next step takes them.
    Vec3 _pendingForce;
    PhysicsBodyHandle* _proxy = nullptr;
};

constexpr const char* DefaultLayer = "Default";

// Base of every collider shape. `center` is an offset in the object's local space.
class Collider : public Component {
public:
    ~Collider() override;

    bool IsTrigger() const { return _isTrigger; }
    void SetIsTrigger(bool isTrigger);
    Vec3 Center() const { return _center; }
    void SetCenter(Vec3 center);
    // The world-space box around the shape, with the object's scale and rotation applied.
    Bounds WorldBounds() const;
    // The body this collider moves with, or null for a static collider.
    Rigidbody* AttachedBody() const;
    // The collision layer by name; an empty name is the default layer.
    const std::string& Layer() const { return _layer; }
    void SetLayer(std::string layer);

    // The shape in the collider's frame once the object's world scale is applied (the runtime
    // builds the engine shape from it).
    struct Geometry {
        enum class Kind { Capsule, Sphere, Box } kind = Kind::Sphere;
        float radius = 0.0f;
        float halfSegment = 0.0f;  // capsule: half the distance between the centres of its caps
        Vec3 halfSize;             // box
    };
    virtual Geometry ScaledGeometry(Vec3 lossyScale) const = 0;

protected:
    template <class T>
    static void DescribeCollider(TypeBuilder<T>& type) {
        type.Field("isTrigger", &Collider::_isTrigger)
            .Field("center", &Collider::_center)
            .Field("layer", &Collider::_layer);
    }
    // Derived shapes call this when a size changes; the engine shape is resized in place.
    void ShapeChanged();

    void OnCreate() override;
    void OnDestroy() override;
    void OnActiveInHierarchyChanged(bool active) override;
    void OnTransformParentChanged() override;

private:
    friend struct RuntimeAccess;

    bool _isTrigger = false;
    Vec3 _center;
    std::string _layer = DefaultLayer;
    PhysicsShapeHandle* _proxy = nullptr;
};

// Upright along local y; `height` is the full height including both caps.
class CapsuleCollider final : public Collider {
public:
    static void Describe(TypeBuilder<CapsuleCollider>& type);

    float Radius() const { return _radius; }
    void SetRadius(float radius);
    float Height() const { return _height; }
    void SetHeight(float height);
    // Radius scales with the larger of |x| and |z| scale, height with |y|.
    Geometry ScaledGeometry(Vec3 lossyScale) const override;

private:
    float _radius = 0.5f;
    float _height = 2.0f;
};

class SphereCollider final : public Collider {
public:
    static void Describe(TypeBuilder<SphereCollider>& type);

    float Radius() const { return _radius; }
    void SetRadius(float radius);
    // Radius scales with the largest axis of the scale.
    Geometry ScaledGeometry(Vec3 lossyScale) const override;

private:
    float _radius = 0.5f;
};

class BoxCollider final : public Collider {
public:
    static void Describe(TypeBuilder<BoxCollider>& type);

    Vec3 Size() const { return _size; }
    void SetSize(Vec3 size);
    Geometry ScaledGeometry(Vec3 lossyScale) const override;

private:
    Vec3 _size = Vec3::One();
};

// Two collision layers whose colliders ignore each other; written [A, B] in data.
struct LayerPair {
    std::string first;
    std::string second;
    bool operator==(const LayerPair&) const = default;
};

template <>
struct FieldCodec<LayerPair> {
    static std::string TypeName() { return "layer pair"; }
    static bool Load(LayerPair& out, const DataNode& n, LoadContext& ctx, const FieldInfo&);
    static void Copy(const LayerPair& src, LayerPair& dst, const CloneContext&) { dst = src; }
};

// The layer-pair table: colliders on the two layers of any listed pair neither collide nor report
// (dropped food thrown out from inside a character, for one). Lives in the main scene's data; while
// more than one table is live, a pair listed in any of them is ignored. A layer may be paired with
// itself.
class CollisionLayers final : public Component {
public:
    static void Describe(TypeBuilder<CollisionLayers>& type);
    ~CollisionLayers() override;

    const std::vector<LayerPair>& IgnoredPairs() const { return _ignoredPairs; }
    void SetIgnoredPairs(std::vector<LayerPair> pairs);

protected:
    void OnCreate() override;
    void OnDestroy() override;
    void OnActiveInHierarchyChanged(bool active) override;

private:
    std::vector<LayerPair> _ignoredPairs;
    bool _applied = false;
};

namespace Physics {
// (0, -9.81, 0) unless changed; applies to every body that uses gravity.
Vec3 Gravity();
void SetGravity(Vec3 gravity);
}  // namespace Physics
