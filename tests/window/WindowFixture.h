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
#include "support/TempStore.h"
#include "support/XvfbDisplay.h"

class WindowTest : public GameSceneTest {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    WindowTest() = default;
    // On a virtual display of that screen ("720x1280x24": a phone held upright).
    explicit WindowTest(const std::string& screen) : display(screen) {}

    void SetUp() override;
    // Opens the window (failing the test when it cannot), running its own plain run or `run`.
    void Open(int width = 1280, int height = 720, const std::filesystem::path& screenshots = {},
              GameRun* run = nullptr);
    // The game's own data and its main scene, as the executable starts it: its game manager then
    // opens the tutorial, or with `tutorialDone` the next normal level.
    void StartGame(bool tutorialDone);
    void Frames(int count, float frameTime = kFrame);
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

    TempStore store;
    XvfbDisplay display;
    std::unique_ptr<GameWindow> window;
};
