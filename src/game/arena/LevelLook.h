#pragma once
#include <string>

#include "platform/Rendering.h"

// A named set of arena materials (a data asset, declared in data/assets): floor, walls, background.
struct LevelLook {
    static constexpr const char* AssetKind = "LevelLook";

    std::string lookName;
    MaterialPtr ground;
    MaterialPtr walls;
    MaterialPtr background;
};
