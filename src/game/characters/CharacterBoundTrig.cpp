/*
 * Registers a component without fields that takes no steps.
 */
#include "game/characters/CharacterBoundTrig.h"

#include "platform/Registry.h"

void CharacterBoundTrig::Describe(TypeBuilder<CharacterBoundTrig>& type) {
    type.TakesNoSteps();
}

REGISTER_COMPONENT(CharacterBoundTrig);
