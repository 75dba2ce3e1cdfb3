#pragma once

// Advances every animator that takes steps once per frame, after the after-frame steps.

#include <vector>

#include "runtime/core/RuntimeSystem.h"

class Animator;

class AnimatorSystem final : public RuntimeSystem {
public:
    void OnFrameEnd() override;

    // Every animator in existence, in creation order (templates and inactive ones included; the
    // frame step skips those that take no steps).
    static void Register(Animator* animator);
    static void Unregister(Animator* animator);

private:
    static std::vector<Animator*>& Live();
};
