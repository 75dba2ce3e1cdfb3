#pragma once
#include "game/hud/View.h"

// The moving-finger hint that shows the player how to steer.
class FingerMoveView final : public View {
public:
    static void Describe(TypeBuilder<FingerMoveView>& type);
};
