/*
 * Registers a component that has no fields and takes no steps.
 */
#include "game/opponents/LevelGroupAI.h"

#include "platform/Registry.h"

void LevelGroupAI::Describe(TypeBuilder<LevelGroupAI>& type) {
    type.TakesNoSteps();
}

REGISTER_COMPONENT(LevelGroupAI);
