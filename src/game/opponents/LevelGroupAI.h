#pragma once
#include "platform/RegistryFwd.h"

// Marks a level's group of opponents (scene wiring only).
class LevelGroupAI final : public Component {
public:
    static void Describe(TypeBuilder<LevelGroupAI>& type);
};
