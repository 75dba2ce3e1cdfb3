#pragma once
#include "platform/Reflection.h"

class AnimController;

// The food fever banner, played when the player's sugar rush begins.
class FoodFever final : public Component {
public:
    static void Describe(TypeBuilder<FoodFever>& type);

    void ComeAndGo();

private:
    Ref<AnimController> _animController;
};
