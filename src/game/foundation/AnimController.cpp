/*
 * Forwards triggers and parameters to the animator, doing nothing when there is none. Trigger
 * names are hashed to ids first, so both overloads share one remembered trigger.
 */
#include "game/foundation/AnimController.h"

#include "platform/Registry.h"

REGISTER_COMPONENT(AnimController);

void AnimController::Describe(TypeBuilder<AnimController>& type) {
    type.Field("_animator", &AnimController::_animator).Required();
}

void AnimController::SetTrigger(std::string_view triggerName) {
    SetTrigger(Animator::StringToHash(triggerName));
}

void AnimController::SetTrigger(int triggerId) {
    Animator* animator = _animator.Get();
    if (!animator) return;
    // Reset comes before set: with the same id twice in a row, the other order would disarm the
    // trigger just asked for.
    if (_hasCurrentTrigger) animator->ResetTrigger(_currentTrigger);
    _hasCurrentTrigger = true;
    _currentTrigger = triggerId;
    animator->SetTrigger(triggerId);
}

void AnimController::SetParam(std::string_view paramName, int val) {
    if (Animator* animator = _animator.Get()) animator->SetInteger(paramName, val);
}

void AnimController::SetParam(std::string_view paramName, bool val) {
    if (Animator* animator = _animator.Get()) animator->SetBool(paramName, val);
}

void AnimController::SetParam(std::string_view paramName, float val) {
    if (Animator* animator = _animator.Get()) animator->SetFloat(paramName, val);
}
