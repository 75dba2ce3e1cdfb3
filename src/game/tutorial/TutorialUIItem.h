#pragma once
#include "game/hud/View.h"

// One hint panel of the tutorial; showing it activates its object.
class TutorialUIItem final : public View {
public:
    static void Describe(TypeBuilder<TutorialUIItem>& type);
};
