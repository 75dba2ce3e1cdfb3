#pragma once
#include "platform/RegistryFwd.h"

class ParticleSystem;

// The footstep dust, played by the character's animation on each step.
class MoveFeedback final : public Component {
public:
    static void Describe(TypeBuilder<MoveFeedback>& type);

    void PlayOnStepLeft();
    void PlayOnStepRight();

private:
    Ref<ParticleSystem> runFeedbackLeft;
    Ref<ParticleSystem> runFeedbackRight;
};
