#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/RuntimeAccess.h"

// Placement of a scene object: local position, rotation and scale under its parent.
// Every scene object has exactly one, created with it.
class Transform final : public Component {
public:
    Transform();
    ~Transform() override;

    Vec3 LocalPosition() const { return _localPosition; }
    Quat LocalRotation() const { return _localRotation; }
    Vec3 LocalScale() const { return _localScale; }
    void SetLocalPosition(Vec3 position);
    void SetLocalRotation(Quat rotation);
    void SetLocalScale(Vec3 scale);
    void SetLocalPositionAndRotation(Vec3 position, Quat rotation);

    Vec3 Position() const;
    Quat Rotation() const;
    // World scale: the product of the local scales up the hierarchy (rotation shear is ignored).
    Vec3 LossyScale() const;
    void SetPosition(Vec3 position);
    void SetRotation(Quat rotation);
    void SetPositionAndRotation(Vec3 position, Quat rotation);

    Vec3 Forward() const { return Rotation() * Vec3::Forward(); }
    Vec3 Right() const { return Rotation() * Vec3::Right(); }
    Vec3 Up() const { return Rotation() * Vec3::Up(); }

    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;
    Vec3 TransformDirection(Vec3 local) const { return Rotation() * local; }
    Vec3 InverseTransformDirection(Vec3 world) const { return Rotation().Inverse() * world; }

    Transform* Parent() const { return _parent; }
    // Re-parents; with `keepWorld` the world placement stays, otherwise the local one does.
    void SetParent(Transform* parent, bool keepWorld = true);
    const std::vector<Transform*>& Children() const { return _children; }
    // Room for this many children made now, so that hanging them here later allocates nothing.
    void ReserveChildren(int count) { _children.reserve(static_cast<size_t>(count > 0 ? count : 0)); }
    int ChildCount() const { return static_cast<int>(_children.size()); }
    Transform* Child(int index) const { return _children.at(static_cast<size_t>(index)); }
    int SiblingIndex() const;
    // Moves this transform to `index` among its siblings (clamped to their range), keeping the
    // others' order: later siblings are drawn over and hit before earlier ones.
    void SetSiblingIndex(int index);
    bool IsChildOf(const Transform& ancestor) const;
    // The descendant at a '/'-separated path of child names, or null.
    Transform* Find(std::string_view path) const;

    // Grows whenever this transform or one above it changes; the physics sync compares it.
    uint64_t WorldVersion() const;

private:
    friend class SceneObject;
    friend struct RuntimeAccess;
    void Touch();
    void DetachFromParent();
    void MarkChain(uint64_t version);
    // The world placement, worked out from the parent's and kept until this transform or one
    // above it changes: lookups of deep objects (food on its point in its area) are constant.
    struct WorldPose {
        Vec3 position;
        Quat rotation;
        Vec3 scale;
    };
    const WorldPose& World() const;
    const WorldPose& WorkOutWorld() const;

    Vec3 _localPosition;
    Quat _localRotation;
    Vec3 _localScale = Vec3::One();
    Transform* _parent = nullptr;
    std::vector<Transform*> _children;
    uint64_t _version = 0;
    // The newest version on the way up to the root (the world version): a change passes it down
    // to the transforms below, so reading it walks nothing.
    uint64_t _chainVersion = 0;
    mutable WorldPose _world;
    mutable uint64_t _worldVersion = 0;  // the WorldVersion _world was worked out at; 0 never
    bool _watched = false;  // its changes are recorded (the runtime keeps a list of changed transforms)
    bool _recorded = false;
};
