#include "runtime/core/TransformChanges.h"

#include <algorithm>

namespace {
constexpr size_t kInitialCapacity = 256;

std::vector<Transform*>& List() {
    static std::vector<Transform*> list = [] {
        std::vector<Transform*> v;
        v.reserve(kInitialCapacity);
        return v;
    }();
    return list;
}
}  // namespace

void TransformChanges::Watch(Transform& transform) {
    // All the way up: a watched transform may have been moved under one that is not.
    for (Transform* t = &transform; t; t = t->_parent) t->_watched = true;
}

const std::vector<Transform*>& TransformChanges::Changed() {
    return List();
}

void TransformChanges::Clear() {
    for (Transform* t : List()) t->_recorded = false;
    List().clear();
}

void TransformChanges::Record(Transform& transform) {
    transform._recorded = true;
    List().push_back(&transform);
}

void TransformChanges::Forget(Transform& transform) {
    transform._recorded = false;
    std::erase(List(), &transform);
}
