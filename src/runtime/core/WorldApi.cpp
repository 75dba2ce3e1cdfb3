// The game's entry points for cloning, destruction and lookups.
#include "platform/Time.h"
#include "platform/World.h"
#include "runtime/core/Host.h"
#include "runtime/core/ObjectWorld.h"

namespace {
ObjectWorld& W() {
    return ObjectWorld::Current();
}
}  // namespace

SceneObject* Instantiate(const SceneObject& original) {
    // A null parent makes the copy a root.
    SceneObject* copy = W().Clone(original, nullptr);
    return copy;
}

SceneObject* Instantiate(const SceneObject& original, Vec3 position, Quat rotation) {
    // The copy is placed inside the batch, so the clone and its placement belong to one unit of
    // work.
    W().BeginBatch();
    SceneObject* copy = W().Clone(original, nullptr);
    copy->GetTransform().SetLocalPositionAndRotation(position, rotation);
    W().EndBatch();
    return copy;
}

SceneObject* Instantiate(const SceneObject& original, Vec3 position, Quat rotation, Transform* parent) {
    W().BeginBatch();
    SceneObject* copy = W().Clone(original, parent);
    // Unlike the overload without a parent, this doesn't set the local placement: position and
    // rotation are meant in world space, whatever the parent.
    copy->GetTransform().SetPositionAndRotation(position, rotation);
    W().EndBatch();
    return copy;
}

SceneObject* Instantiate(const SceneObject& original, Transform* parent, bool keepWorld) {
    if (!keepWorld) return W().Clone(original, parent);
    // Built at the original's world placement, then hung under the parent keeping it.
    W().BeginBatch();
    SceneObject* copy = W().Clone(original, nullptr);
    Transform& t = copy->GetTransform();
    const Transform& o = original.GetTransform();
    // The copy has no parent yet, so the original's world values can be set as local ones.
    t.SetLocalPositionAndRotation(o.Position(), o.Rotation());
    t.SetLocalScale(o.LossyScale());
    // Must follow the placement above, since the true asks for the world placement reached so far
    // to be kept.
    if (parent) t.SetParent(parent, true);
    W().EndBatch();
    return copy;
}

Component* CloneCounterpart(const Component& original, const SceneObject& copyRoot) {
    return W().Counterpart(original, copyRoot);
}

void ReadyCopies(const SceneObject& templateRoot, size_t count) {
    W().ReadyCopies(templateRoot, count);
    // A host is optional; when there is one, it hears of the copies after the world has readied
    // them.
    if (Host::HasCurrent()) Host::Current().CopiesReadied(templateRoot, count);
}

void Destroy(SceneObject* object, float delay) {
    if (!object || object->IsDestroyed()) return;
    // A negative delay counts as none: at time 10, a delay of 2 gives 12 and a delay of -1 gives
    // 10.
    W().DestroyLater(*object, Time::TimeSinceStart() + (delay > 0.0f ? delay : 0.0f));
}

void DestroyImmediate(SceneObject* object) {
    if (object) W().DestroyNow(*object);
}

std::span<Component* const> Lookup::AllComponents() {
    return W().LookupList();
}
