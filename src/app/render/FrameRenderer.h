#pragma once
#include <string_view>

#include "app/render/UiPass.h"
#include "app/render/WorldPass.h"

// Draws one frame of everything the runtime keeps: the sky, the world through the game's camera,
// then the UI, then the window's own overlays (the pause, a notice).
class FrameRenderer {
public:
    FrameRenderer();

    void Draw(int width, int height, float time, bool paused, std::string_view notice = {});
    // A clear and one full-screen pass of the world shader (see WorldPass::DrawFullScreenPass).
    void DrawFullScreenPass(int width, int height);

    const WorldPass& World() const { return _world; }

private:
    WorldPass _world;
    UiPass _ui;
};
