/*
 * Registers a component whose one field, the owning character, is filled from data, and which
 * takes no steps.
 */
#include "game/characters/CharacterCollectTrigger.h"

#include "game/characters/Character.h"
#include "platform/Registry.h"

void CharacterCollectTrigger::Describe(TypeBuilder<CharacterCollectTrigger>& type) {
    type.Field("owner", &CharacterCollectTrigger::owner).TakesNoSteps();
}

REGISTER_COMPONENT(CharacterCollectTrigger);
