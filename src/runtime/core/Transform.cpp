/*
 * Keeps local poses and works out world poses from them on demand. Each change takes a new number
 * from one clock and stamps it on the transform and its whole subtree; a reader compares that
 * stamp with the one its cached world pose was made at and recomputes only if they differ. World
 * setters convert into the parent's space and go through the local setters, so they end in Touch
 * as well. Code that writes the fields directly, as SetParent does, must call Touch afterwards.
 */
#include "platform/Transform.h"

#include <algorithm>
#include <string_view>

#include "platform/SceneObject.h"
#include "runtime/core/ObjectWorld.h"
#include "runtime/core/RuntimeAccess.h"
#include "runtime/core/TransformChanges.h"

namespace {
// Shared by all transforms, so a later change has a higher number than an earlier one anywhere.
// The first number given out is 1.
uint64_t g_versionClock = 0;
}

// Made after its parent (if any): its own version is the newest on its chain.
Transform::Transform() {
    _version = _chainVersion = ++g_versionClock;
}

Transform::~Transform() {
    // Withdraws the pending record, which would otherwise refer to a transform that is gone.
    if (_recorded) TransformChanges::Forget(*this);
}

void Transform::Touch() {
    _version = ++g_versionClock;
    MarkChain(_version);  // the newest version of all: it is the newest on every chain below
    if (_watched && !_recorded) TransformChanges::Record(*this);
}

// Marking the subtree at the time of change lets a reader check one number instead of walking up
// its ancestors.
void Transform::MarkChain(uint64_t version) {
    _chainVersion = version;
    for (Transform* child : _children) child->MarkChain(version);
}

uint64_t Transform::WorldVersion() const {
    return _chainVersion;
}

void Transform::SetLocalPosition(Vec3 position) {
    _localPosition = position;
    Touch();
}
void Transform::SetLocalRotation(Quat rotation) {
    _localRotation = rotation.Normalized();
    Touch();
}
void Transform::SetLocalScale(Vec3 scale) {
    _localScale = scale;
    Touch();
}
void Transform::SetLocalPositionAndRotation(Vec3 position, Quat rotation) {
    _localPosition = position;
    _localRotation = rotation.Normalized();
    Touch();
}

// Split from World so that the common case (nothing moved since the last look) is a few
// instructions inlined into every reader.
[[gnu::noinline]] const Transform::WorldPose& Transform::WorkOutWorld() const {
    const uint64_t version = _chainVersion;
    if (_parent) {
        // Climbs only as far as the first ancestor whose cached pose is current. With an unrotated
        // parent at x = 10 and scale 2, a local x of 1 gives world x = 10 + 2 * 1 = 12.
        const WorldPose& parent = _parent->World();
        _world.position = parent.position + parent.rotation * Vec3::Scale(parent.scale, _localPosition);
        _world.rotation = parent.rotation * _localRotation;
        _world.scale = Vec3::Scale(parent.scale, _localScale);
    } else {
        _world = {_localPosition, _localRotation, _localScale};
    }
    _worldVersion = version;
    return _world;
}

inline const Transform::WorldPose& Transform::World() const {
    if (_chainVersion == _worldVersion) return _world;
    return WorkOutWorld();
}

Vec3 Transform::Position() const {
    return World().position;
}

Quat Transform::Rotation() const {
    return World().rotation;
}

Vec3 Transform::LossyScale() const {
    return World().scale;
}

void Transform::SetPosition(Vec3 position) {
    SetLocalPosition(_parent ? _parent->InverseTransformPoint(position) : position);
}

void Transform::SetRotation(Quat rotation) {
    SetLocalRotation(_parent ? _parent->Rotation().Inverse() * rotation : rotation);
}

// One change, not two: the physics writes every moving body's pose this way each step.
void Transform::SetPositionAndRotation(Vec3 position, Quat rotation) {
    if (!_parent) return SetLocalPositionAndRotation(position, rotation);
    SetLocalPositionAndRotation(_parent->InverseTransformPoint(position),
                                _parent->Rotation().Inverse() * rotation);
}

Vec3 Transform::TransformPoint(Vec3 local) const {
    const WorldPose& world = World();
    return world.position + world.rotation * Vec3::Scale(world.scale, local);
}

// Undoes TransformPoint in reverse order: position, rotation, then scale. With that parent at x =
// 10 and scale 2, world x = 12 gives (12 - 10) / 2 = 1. An axis of zero scale gives 0 instead of a
// division by zero.
Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    const WorldPose& pose = World();
    const Vec3 scale = pose.scale;
    const Vec3 unrotated = pose.rotation.Inverse() * (world - pose.position);
    auto safeDiv = [](float v, float s) { return s == 0.0f ? 0.0f : v / s; };
    return {safeDiv(unrotated.x, scale.x), safeDiv(unrotated.y, scale.y), safeDiv(unrotated.z, scale.z)};
}

// Leaves the local pose as it is, so the world pose may jump; SetParent saves the world pose
// beforehand when it has to be kept.
void Transform::DetachFromParent() {
    if (!_parent) return;
    auto& siblings = _parent->_children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    _parent = nullptr;
    Touch();
    RuntimeAccess::ActivityChanged();
}

void Transform::SetParent(Transform* parent, bool keepWorld) {
    if (parent == _parent) return;
    if (parent && (parent == this || parent->IsChildOf(*this))) return;  // would make a loop
    SceneObject& object = GetSceneObject();
    // The activity and the world pose are read while the old parent is still linked; after the
    // detach they would answer for a root.
    const bool wasActive = object.ActiveInHierarchy();
    const Vec3 worldPosition = Position();
    const Quat worldRotation = Rotation();
    const Vec3 worldScale = LossyScale();
    DetachFromParent();
    _parent = parent;
    RuntimeAccess::ActivityChanged();
    if (parent) parent->_children.push_back(this);
    if (keepWorld) {
        // The new local values are worked out against the new parent. Without keepWorld the old
        // local values stay and now count from that parent.
        const Vec3 parentScale = parent ? parent->LossyScale() : Vec3::One();
        auto safeDiv = [](float v, float s) { return s == 0.0f ? 0.0f : v / s; };
        _localScale = {safeDiv(worldScale.x, parentScale.x), safeDiv(worldScale.y, parentScale.y),
                       safeDiv(worldScale.z, parentScale.z)};
        _localRotation = parent ? (parent->Rotation().Inverse() * worldRotation).Normalized() : worldRotation;
        _localPosition = parent ? parent->InverseTransformPoint(worldPosition) : worldPosition;
    }
    // Needed although the detach may have touched already: the parent and the local values have
    // changed since, and a former root was not touched at all.
    Touch();
    ObjectWorld::Current().OnParentChanged(object, wasActive);
}

// A root has no sibling list here and answers 0.
int Transform::SiblingIndex() const {
    if (!_parent) return 0;
    const auto& siblings = _parent->_children;
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!_parent) return;
    auto& siblings = _parent->_children;
    const auto from = std::find(siblings.begin(), siblings.end(), this);
    const int last = static_cast<int>(siblings.size()) - 1;
    // Out-of-range indices go to the nearest end.
    const auto to = siblings.begin() + std::clamp(index, 0, last);
    if (from == to) return;
    // Shifts only the siblings between the two places. In A B C D, moving A to index 2 gives B C A
    // D, and moving D to index 1 gives A D B C. No Touch follows, since the order does not enter
    // into any pose.
    if (from < to)
        std::rotate(from, from + 1, to + 1);
    else
        std::rotate(to, from, from + 1);
}

// Counts ancestors at any depth, but not the transform itself.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = _parent; t; t = t->_parent)
        if (t == &ancestor) return true;
    return false;
}

// Takes one name per level, so "a/b" means child b of child a, and an empty path gives this
// transform. Returns null as soon as a level has no match.
Transform* Transform::Find(std::string_view path) const {
    const Transform* at = this;
    while (!path.empty() && at) {
        const size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        const Transform* next = nullptr;
        // The first match in sibling order that is not destroyed is final: if two children are
        // named a and only the second has a b, "a/b" finds nothing.
        for (const Transform* child : at->_children)
            if (child->GetSceneObject().Name() == name && !child->GetSceneObject().IsDestroyed()) {
                next = child;
                break;
            }
        at = next;
    }
    return const_cast<Transform*>(at);
}
