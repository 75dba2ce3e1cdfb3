#pragma once
#include "platform/Math.h"
#include "platform/Reflection.h"

class Character;

// A character's floating label. So far: the binding to its character.
class CharacterUI final : public Component {
public:
    static void Describe(TypeBuilder<CharacterUI>& type);

    void Init(Character* character, Rgba characterColor, bool shouldShowSugarRushBar);

    Character* BoundCharacter() const;
    Rgba CharacterColor() const { return _characterColor; }
    bool ShowsSugarRushBar() const { return _shouldShowSugarRushBar; }
    bool IsInitialised() const { return _isInitialised; }

private:
    Ref<Character> _character;
    Rgba _characterColor;
    bool _shouldShowSugarRushBar = false;
    bool _isInitialised = false;
};
