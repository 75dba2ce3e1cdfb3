#include "game/hud/CharacterUI.h"

#include "game/characters/Character.h"

void CharacterUI::Describe(TypeBuilder<CharacterUI>&) {}

void CharacterUI::Init(Character* character, Rgba characterColor, bool shouldShowSugarRushBar) {
    _character = character;
    _characterColor = characterColor;
    _shouldShowSugarRushBar = shouldShowSugarRushBar;
    _isInitialised = true;
}

Character* CharacterUI::BoundCharacter() const {
    return _character.Get();
}

REGISTER_COMPONENT(CharacterUI);
