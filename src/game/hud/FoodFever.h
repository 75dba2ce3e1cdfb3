#pragma once
#include "game/hud/Banner.h"

// The food fever banner, played when the player's sugar rush begins.
class FoodFever final : public Banner {
public:
    static void Describe(TypeBuilder<FoodFever>& type);
};
