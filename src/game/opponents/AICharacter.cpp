#include "game/opponents/AICharacter.h"

void AICharacter::Describe(TypeBuilder<AICharacter>& type) {
    type.Base<Character>();
}

void AICharacter::StartAI() {
    _isAIStarted = true;
}

REGISTER_COMPONENT(AICharacter);
