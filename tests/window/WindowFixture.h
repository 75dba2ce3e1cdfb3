#pragma once
// The real window on a virtual display of the test's own, over a host built from scene text or
// from the game's data. Skips where Xvfb is not installed.
#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "app/GameWindow.h"
#include "support/GameScene.h"
#include "support/OwnDataRun.h"
#include "support/TempStore.h"
#include "support/XvfbDisplay.h"

// A window's size and the virtual display it opens on, one case of a suite run at several shapes.
struct WindowShape {
    const char* label;  // names the case
    int width, height;
    const char* screen = "1600x1000x24";  // "720x1280x24": a phone held upright
};

// A wide screen and a phone held upright, the window filling the display of each.
inline constexpr WindowShape WideAndTall[] = {{"wide", 1280, 720, "1280x720x24"},
                                              {"tall", 720, 1280, "720x1280x24"}};

class WindowTest : public GameSceneTest {
protected:
    static constexpr float FrameTime = 1.0f / 60.0f;
    // The scenes the game's main scene opens: the tutorial, or the first normal level.
    static constexpr int TutorialScene = OwnDataRun::TutorialScene;
    static constexpr int LevelScene = OwnDataRun::LevelScene;

    WindowTest() = default;
    // At that shape: its display, and the size OpenGame opens the window at.
    explicit WindowTest(const WindowShape& shape) : display(shape.screen), _shape(shape) {}

    void SetUp() override;
    // Opens the window (failing the test when it cannot), running its own plain run or `run`.
    void Open(int width = 1280, int height = 720, const std::filesystem::path& screenshots = {},
              GameRun* run = nullptr);
    // The game's own data and its main scene, as the executable starts it: its game manager then
    // opens the tutorial, or with `tutorialDone` the next normal level.
    void StartGame(bool tutorialDone);
    // StartGame in a window at the shape's size, then frames until that level's scene is there.
    void OpenGame(bool tutorialDone);
    void Frames(int count, float frameTime = FrameTime);
    void Key(SDL_Scancode code, bool down);
    // Frames until `done` holds, at most `limit`; whether it came to hold.
    bool FramesUntil(const std::function<bool()>& done, int limit);

    // Pixels in [x0, x1) x [y0, y1) (y from the top) for which `test` holds.
    static int Count(const FrameCapture& frame, int x0, int y0, int x1, int y1,
                     const std::function<bool(FrameCapture::Pixel)>& test);
    // The distinct colours of the frame, each channel cut to 32 levels.
    static int DistinctColours(const FrameCapture& frame);
    // Saves the frame next to the test's binary when BR_KEEP_SHOTS is set, for a look by eye.
    static void Keep(const FrameCapture& frame, std::string_view name);

    const WindowShape& Shape() const { return _shape; }

    TempStore store;
    XvfbDisplay display;
    std::unique_ptr<GameWindow> window;

private:
    const WindowShape _shape{"", 1280, 720};
};

// A suite run at each of its shapes (its cases are WindowShapes).
class ShapedWindowTest : public WindowTest, public ::testing::WithParamInterface<WindowShape> {
protected:
    ShapedWindowTest() : WindowTest(GetParam()) {}
};
