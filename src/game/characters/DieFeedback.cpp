/*
 * Places a copy of the effect object at this object's position, unrotated, when PlayOnDie is
 * called. The method is registered by name, and without an effect set it does nothing.
 */
#include "game/characters/DieFeedback.h"

#include "platform/Registry.h"
#include "platform/World.h"

void DieFeedback::Describe(TypeBuilder<DieFeedback>& type) {
    type.Field("dieFeedback", &DieFeedback::dieFeedback)
        .Method("PlayOnDie", &DieFeedback::PlayOnDie)
        .TakesNoSteps();
}

void DieFeedback::PlayOnDie() {
    if (const SceneObject* effect = dieFeedback.Get())
        Instantiate(*effect, GetTransform().Position(), Quat::Identity());
}

REGISTER_COMPONENT(DieFeedback);
