#pragma once
#include "app/render/UiPass.h"
#include "app/render/WorldPass.h"

// Draws one frame of everything the runtime keeps: the sky, the world through the game's camera,
// then the UI.
class FrameRenderer {
public:
    FrameRenderer();

    void Draw(int width, int height, float time, bool paused);

    const WorldPass& World() const { return _world; }

private:
    WorldPass _world;
    UiPass _ui;
};
