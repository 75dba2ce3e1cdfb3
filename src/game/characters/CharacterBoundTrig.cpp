#include "game/characters/CharacterBoundTrig.h"

void CharacterBoundTrig::Describe(TypeBuilder<CharacterBoundTrig>& type) {
    type.TakesNoSteps();
}

REGISTER_COMPONENT(CharacterBoundTrig);
