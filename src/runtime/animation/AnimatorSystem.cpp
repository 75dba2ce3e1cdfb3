#include "runtime/animation/AnimatorSystem.h"

#include <algorithm>

#include "platform/Animation.h"
#include "platform/Time.h"
#include "runtime/core/ObjectWorld.h"

REGISTER_RUNTIME_SYSTEM(AnimatorSystem, 500);

std::vector<Animator*>& AnimatorSystem::Live() {
    static std::vector<Animator*> live;
    return live;
}

void AnimatorSystem::Register(Animator* animator) {
    Live().push_back(animator);
}

// Leaves a hole rather than erasing, so a step that destroys an animator does not shift the list
// being walked.
void AnimatorSystem::Unregister(Animator* animator) {
    std::vector<Animator*>& live = Live();
    const auto it = std::find(live.begin(), live.end(), animator);
    if (it != live.end()) *it = nullptr;
}

void AnimatorSystem::OnFrameEnd() {
    std::vector<Animator*>& live = Live();
    const float dt = Time::DeltaTime();
    // Animators made during this walk take their first step next frame.
    const size_t count = live.size();
    for (size_t i = 0; i < count; ++i) {
        Animator* animator = live[i];
        if (animator && ObjectWorld::IsLive(*animator)) animator->Update(dt);
    }
    std::erase(live, nullptr);
}
