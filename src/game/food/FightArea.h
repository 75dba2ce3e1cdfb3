#pragma once
#include "platform/Reflection.h"

// One walled region of the arena with its food. So far only its presence: the level controller
// collects every fight area of the level at its creation.
class FightArea final : public Component {
public:
    static void Describe(TypeBuilder<FightArea>& type);
};
