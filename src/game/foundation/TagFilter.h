#pragma once
#include <string>
#include <vector>

#include "platform/SceneObject.h"

// The tag test shared by the contact relays: the first listed tag that equals the object's tag
// (exactly, case-sensitive) lets it through; an empty list lets nothing through.
namespace TagFilter {
inline bool Accepts(const std::vector<std::string>& validTags, const SceneObject& object) {
    for (const std::string& tag : validTags)
        if (object.CompareTag(tag)) return true;
    return false;
}
}  // namespace TagFilter
