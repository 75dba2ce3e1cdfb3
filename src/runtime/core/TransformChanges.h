#pragma once
#include <vector>

#include "platform/Transform.h"
#include "runtime/core/RuntimeAccess.h"

// Which watched transforms changed since the last look, for a system that mirrors transforms
// elsewhere (the physics world, which would otherwise compare every collider's transform every
// step). A change to a transform moves everything below it, so watching a transform watches the
// ones above it too. Watching is never undone: a stale watch costs one visit per change.
class TransformChanges {
public:
    static void Watch(Transform& transform);
    static bool IsWatched(const Transform& transform) { return RuntimeAccess::Watched(transform); }
    // Each changed watched transform once, in the order of their first change.
    static const std::vector<Transform*>& Changed();
    static void Clear();

    // Called by Transform.
    static void Record(Transform& transform);
    static void Forget(Transform& transform);
};
