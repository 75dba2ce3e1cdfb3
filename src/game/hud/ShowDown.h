#pragma once
#include "game/hud/Banner.h"

// The showdown banner, played when the last seconds of a level begin.
class ShowDown final : public Banner {
public:
    static void Describe(TypeBuilder<ShowDown>& type);
};
