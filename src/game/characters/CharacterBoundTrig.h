#pragma once
#include "platform/RegistryFwd.h"

// A marker the scenes place on a character's bounds volume; it carries nothing and does nothing.
class CharacterBoundTrig final : public Component {
public:
    static void Describe(TypeBuilder<CharacterBoundTrig>& type);
};
