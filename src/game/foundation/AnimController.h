#pragma once
#include <string_view>

#include "platform/Animation.h"
#include "platform/RegistryFwd.h"

// The one way game code drives an animation state machine. Its only logic is trigger hygiene: a
// trigger the graph has not consumed yet would fire a later, unwanted transition, so setting a new
// trigger first disarms the one set before, whatever the sign of its id.
class AnimController final : public Component {
public:
    static void Describe(TypeBuilder<AnimController>& type);

    void SetTrigger(std::string_view triggerName);
    void SetTrigger(int triggerId);

    // Pass straight through; they never change the remembered trigger.
    void SetParam(std::string_view paramName, int val);
    void SetParam(std::string_view paramName, bool val);
    void SetParam(std::string_view paramName, float val);

    // The state machine driven, for code that sets its parameters directly (those writes do not
    // touch the remembered trigger either).
    Animator* GetAnimator() const { return _animator.Get(); }
    void SetAnimator(Animator* animator) { _animator = animator; }

private:
    Ref<Animator> _animator;
    // Whether a trigger was set through this component, and which: ids may be negative, so no
    // id value can stand for "none".
    bool _hasCurrentTrigger = false;
    int _currentTrigger = 0;
};
