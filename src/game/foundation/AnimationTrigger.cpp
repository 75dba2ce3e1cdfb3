#include "game/foundation/AnimationTrigger.h"

#include "platform/Registry.h"

REGISTER_COMPONENT(AnimationTrigger);

void AnimationTrigger::Describe(TypeBuilder<AnimationTrigger>& type) {
    type.Field("animator", &AnimationTrigger::animator).Required();
    type.Field("trigger", &AnimationTrigger::trigger);
}

// By name and without resetting anything: this component remembers no trigger.
void AnimationTrigger::OnCreate() {
    if (Animator* target = animator.Get()) target->SetTrigger(trigger);
}
