/*
 * Plays one of two particle systems, left or right, when the matching step method is called. Both
 * methods are registered by name, so renaming one means changing its registered name and whatever
 * refers to it.
 */
#include "game/characters/MoveFeedback.h"

#include "platform/Particles.h"
#include "platform/Registry.h"

void MoveFeedback::Describe(TypeBuilder<MoveFeedback>& type) {
    type.Field("runFeedbackLeft", &MoveFeedback::runFeedbackLeft)
        .Field("runFeedbackRight", &MoveFeedback::runFeedbackRight)
        .Method("PlayOnStepLeft", &MoveFeedback::PlayOnStepLeft)
        .Method("PlayOnStepRight", &MoveFeedback::PlayOnStepRight)
        .TakesNoSteps();
}

// From where it is: a puff already playing goes on.
void MoveFeedback::PlayOnStepLeft() {
    if (ParticleSystem* puff = runFeedbackLeft.Get()) puff->Play();
}

// Each foot has its own system, so the two puffs can overlap; a side with none set stays without
// dust.
void MoveFeedback::PlayOnStepRight() {
    if (ParticleSystem* puff = runFeedbackRight.Get()) puff->Play();
}

REGISTER_COMPONENT(MoveFeedback);
