#pragma once
// A camera 20 above the arena looking straight down (screen x along world x, screen y along world
// z) and a 1280 x 720 canvas on a screen of that size, so that where the HUD puts a label reads
// straight off the arena.
#include <string>
#include <string_view>

#include "support/GameScene.h"

class OverheadView : public GameSceneTest {
protected:
    OverheadView();

    // The camera and the canvas as a scene file; `canvasChildren` adds entries (each "      - ...")
    // under the canvas.
    static std::string ViewYaml(std::string_view canvasChildren = "");
};
