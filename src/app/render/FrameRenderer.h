#pragma once
#include <filesystem>
#include <memory>

#include "app/render/UiPass.h"
#include "app/render/WorldPass.h"

// Draws one frame of everything the runtime keeps: the sky, the world through the game's camera,
// then the UI; and reads the frame back for screenshots.
class FrameRenderer {
public:
    FrameRenderer();

    void Draw(int width, int height, float time, bool paused);
    // The frame just drawn as a PNG (rows from the top). False, with a message, when it cannot be
    // written.
    static bool SaveScreenshot(const std::filesystem::path& file, int width, int height);

    const WorldPass& World() const { return _world; }

private:
    WorldPass _world;
    UiPass _ui;
};
