// Frame time of the real window under a virtual display (software GL): a full level as it plays,
// the same level drawn without advancing it, and beside them an empty clear-and-swap frame and one
// full-screen pass of the world shader.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/GameWindow.h"
#include "support/OwnDataRun.h"
#include "support/XvfbDisplay.h"

namespace {

constexpr float FrameTime = 1.0f / 60.0f;

// The virtual display holds the asked window: 1280x720, or BR_BENCH_W x BR_BENCH_H.
std::string DisplaySize() {
    const char* w = std::getenv("BR_BENCH_W");
    const char* h = std::getenv("BR_BENCH_H");
    if (!w || !h) return "1280x720x24";
    return std::string(w) + "x" + h + "x24";
}

// One seed, so every run draws the same scene.
constexpr uint64_t Seed = 11;

struct WindowedLevel {
    XvfbDisplay display{DisplaySize()};
    OwnDataRun run{Seed};
    std::unique_ptr<GameWindow> window;

    explicit WindowedLevel(bool loadLevel) {
        if (!display.Running()) return;
        if (loadLevel) {
            if (!run.Register()) return;
            run.StartInTheLevel();  // past the tutorial: the game manager opens the level, as in play
        }
        WindowOptions options;
        options.sound = false;
        options.capFrameRate = false;
        if (const char* w = std::getenv("BR_BENCH_W")) {
            options.width = std::atoi(w);
            options.height = options.width * 9 / 16;
        }
        // A phone's portrait shape (BR_BENCH_W=720 BR_BENCH_H=1280), beside the browser's canvas.
        if (const char* h = std::getenv("BR_BENCH_H")) options.height = std::atoi(h);
        window = std::make_unique<GameWindow>(run.host, options);
        if (!window->Open()) window.reset();
    }
};

template <class Step>
void RunFrames(benchmark::State& state, bool loadLevel, Step step) {
    WindowedLevel level(loadLevel);
    if (!level.window) {
        state.SkipWithError("no virtual display or window");
        return;
    }
    for (int i = 0; i < 30; ++i) level.window->Frame(FrameTime);  // warm up: shaders, atlas, first steps
    // BR_BENCH_SHOT=FILE keeps the measured picture, to compare what a change to drawing shows.
    if (const char* shot = std::getenv("BR_BENCH_SHOT")) level.window->SaveScreenshot(shot);
    for (auto _ : state) step(*level.window);
}

void BM_WindowEmptyFrame(benchmark::State& state) {
    RunFrames(state, false, [](GameWindow& w) { w.PresentEmpty(); });
}
BENCHMARK(BM_WindowEmptyFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// Each pixel of the screen shaded once by the world shader: drawing follows pixel count in
// software GL, so a level's drawing is measured against this (aim: at most twice it).
void BM_WindowFullScreenPass(benchmark::State& state) {
    RunFrames(state, false, [](GameWindow& w) { w.PresentFullScreenPass(); });
}
BENCHMARK(BM_WindowFullScreenPass)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_WindowLevelDrawOnly(benchmark::State& state) {
    RunFrames(state, true, [](GameWindow& w) { w.Present(); });
}
BENCHMARK(BM_WindowLevelDrawOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_WindowLevelFrame(benchmark::State& state) {
    RunFrames(state, true, [](GameWindow& w) { w.Frame(FrameTime); });
}
BENCHMARK(BM_WindowLevelFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
