/*
 * Keeps one list for the whole program of the transforms noted as changed, with the matching flags
 * on the transforms themselves. Record adds to both, Forget and Clear undo both.
 */
#include "runtime/core/TransformChanges.h"

#include <algorithm>

#include "runtime/core/RuntimeAccess.h"

namespace {
constexpr size_t InitialCapacity = 256;

std::vector<Transform*>& List() {
    static std::vector<Transform*> list = [] {
        std::vector<Transform*> v;
        v.reserve(InitialCapacity);
        return v;
    }();
    return list;
}
}  // namespace

void TransformChanges::Watch(Transform& transform) {
    // All the way up: a watched transform may have been moved under one that is not.
    for (Transform* t = &transform; t; t = RuntimeAccess::ParentOf(*t)) RuntimeAccess::Watched(*t) = true;
}

const std::vector<Transform*>& TransformChanges::Changed() {
    return List();
}

void TransformChanges::Clear() {
    // The list is the only way back to the flags, so they are reset before it is emptied.
    for (Transform* t : List()) RuntimeAccess::Recorded(*t) = false;
    List().clear();
}

void TransformChanges::Record(Transform& transform) {
    // Doesn't look at the flag first: recording a transform twice would list it twice.
    RuntimeAccess::Recorded(transform) = true;
    List().push_back(&transform);
}

void TransformChanges::Forget(Transform& transform) {
    RuntimeAccess::Recorded(transform) = false;
    std::erase(List(), &transform);
}
