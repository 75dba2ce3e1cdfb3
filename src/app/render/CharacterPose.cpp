/*
 * Reads a character's pose from its animator: the state's name and the "Move" parameter choose the
 * kind, and the state's time is passed along. Without an animator the pose keeps its defaults.
 */
#include "app/render/CharacterPose.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "platform/Animation.h"
#include "platform/SceneObject.h"

namespace {
constexpr float MovingAbove = 0.05f;

// Looks upwards from the mesh first, then through the whole tree from its topmost parent, which
// also finds an animator on a sibling branch.
const Animator* FindAnimator(const SceneObject& meshObject) {
    if (const Animator* a = meshObject.GetComponentInParent<Animator>()) return a;
    const Transform* root = &meshObject.GetTransform();
    while (root->Parent()) root = root->Parent();
    return root->GetSceneObject().GetComponentInChildren<Animator>();
}
}  // namespace

CharacterPose::Kind CharacterPose::KindOfState(std::string_view stateName, float move) {
    std::string name(stateName);
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    const auto has = [&](const char* word) { return name.find(word) != std::string::npos; };
    if (has("die") || has("dead") || has("death")) return Kind::Die;
    if (has("roll")) return Kind::Roll;
    // Must come before the test for "push", which "pushed" also contains; the other way round, a
    // character being pushed would be posed as pushing.
    if (has("pushed") || has("hit")) return Kind::Pushed;
    if (has("push") || has("ram")) return Kind::Push;
    return move > MovingAbove ? Kind::Move : Kind::Idle;
}

CharacterPose CharacterPose::Of(const SceneObject& meshObject) {
    CharacterPose pose;
    const Animator* animator = FindAnimator(meshObject);
    if (!animator) return pose;
    pose.move = animator->GetFloat("Move");
    pose.kind = KindOfState(animator->CurrentStateName(), pose.move);
    pose.stateTime = animator->StateTime();
    return pose;
}
