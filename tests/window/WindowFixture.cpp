/*
 * Runs a real GameWindow one frame at a time for the tests and measures what it drew. A test
 * builds a scene or starts the game, opens the window and only then runs frames, since the frame
 * helpers use the window without checking for it. Keys wait in SDL's queue until a later frame
 * takes them. Captures are plain pixel data, which the static helpers count.
 */
#include "WindowFixture.h"

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "platform/Scenes.h"
#include "runtime/data/LoadError.h"
#include "support/SdlEvents.h"

void WindowTest::SetUp() {
    if (!display.Running()) GTEST_SKIP() << display.Why();
}

void WindowTest::Open(int width, int height, const std::filesystem::path& screenshots, GameRun* run) {
    WindowOptions options;
    options.screenshotFolder = screenshots;
    options.width = width;
    options.height = height;
    options.sound = false;
    options.capFrameRate = false;
    window = std::make_unique<GameWindow>(host, options, run);
    ASSERT_TRUE(window->Open());
}

void WindowTest::StartGame(bool tutorialDone) {
    // Stored before the main scene loads, so that the game finds the tutorial already done when it
    // picks its first level.
    if (tutorialDone) OwnDataRun::StorePastTheTutorial();
    std::vector<LoadError> errors;
    ASSERT_TRUE(OwnDataRun::Register(host, loader, errors)) << ListErrors(errors);
    host.Scenes().LoadAdditive(OwnDataRun::MainScene);
}

void WindowTest::OpenGame(bool tutorialDone) {
    // Frames until the level's scene has loaded, at the most: a load takes a few.
    constexpr int LoadFrames = 60;
    StartGame(tutorialDone);
    Open(_shape.width, _shape.height);
    // A failed ASSERT in StartGame or Open leaves only that function, so the failure has to be
    // asked for here before any frame runs.
    if (HasFatalFailure()) return;
    const int scene = tutorialDone ? LevelScene : TutorialScene;
    ASSERT_TRUE(FramesUntil([&] { return SceneManager::GetSceneByIndex(scene) != nullptr; }, LoadFrames));
}

void WindowTest::Frames(int count, float frameTime) {
    for (int i = 0; i < count; ++i) window->Frame(frameTime);
}

void WindowTest::Key(SDL_Scancode code, bool down) {
    SDL_Event e = KeyEvent(code, down);
    SDL_PushEvent(&e);
}

// Asks before each frame and once more after the last, so no frame runs once the condition holds,
// and a limit of 0 still gives its current state.
bool WindowTest::FramesUntil(const std::function<bool()>& done, int limit) {
    for (int i = 0; i < limit; ++i) {
        if (done()) return true;
        window->Frame(FrameTime);
    }
    return done();
}

int WindowTest::Count(const FrameCapture& frame, int x0, int y0, int x1, int y1,
                      const std::function<bool(FrameCapture::Pixel)>& test) {
    int n = 0;
    // Clamped to the frame, so a box partly outside it counts only what is inside, and an empty or
    // reversed one gives 0.
    for (int y = std::max(y0, 0); y < std::min(y1, frame.height); ++y)
        for (int x = std::max(x0, 0); x < std::min(x1, frame.width); ++x) n += test(frame.At(x, y)) ? 1 : 0;
    return n;
}

int WindowTest::DistinctColours(const FrameCapture& frame) {
    std::set<int> colours;
    // Packs five bits per channel into one number: pure red gives 31 << 10 = 31744.
    for (size_t i = 0; i + 2 < frame.rgb.size(); i += 3)
        colours.insert((frame.rgb[i] >> 3) << 10 | (frame.rgb[i + 1] >> 3) << 5 | (frame.rgb[i + 2] >> 3));
    return static_cast<int>(colours.size());
}

void WindowTest::Keep(const FrameCapture& frame, std::string_view name) {
    if (std::getenv("BR_KEEP_SHOTS")) frame.SavePng(std::string(name) + ".png");
}
