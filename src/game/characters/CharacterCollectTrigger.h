#pragma once
#include "platform/RegistryFwd.h"

class Character;

// Marks the trigger volume through which a character picks food up, and names that character.
class CharacterCollectTrigger final : public Component {
public:
    static void Describe(TypeBuilder<CharacterCollectTrigger>& type);

    Ref<Character> owner;
};
