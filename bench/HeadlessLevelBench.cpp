// The game's own level played headless by the autoplay bot: how many game seconds one wall-clock
// second plays, the cost of one steady frame of that level, and the physics alone of the same
// bodies in the same state.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "app/bot/AutoplayBot.h"
#include "platform/Store.h"
#include "platform/World.h"
#include "runtime/Host.h"
#include "runtime/data/DataLoader.h"
#include "runtime/physics/PhysicsWorld.h"
#include "support/AllocCounter.h"
#include "support/TempDir.h"

namespace {

constexpr int LevelScene = 2;
constexpr float FrameTime = 1.0f / 60.0f;
constexpr float LevelSeconds = 30.0f;

// A host with the main scene and the level scene loaded from the game's data.
struct PlayedLevel {
    TempDir dir;
    std::unique_ptr<Host> host;
    AutoplayBot bot{[](const InputOp& op) { op.Apply(); }};

    PlayedLevel() {
        HostOptions options;
        options.dataDirectory = dir.Path();
        options.seed = 11;
        host = std::make_unique<Host>(options);
        DataLoader loader(BR_DATA_DIR);
        std::vector<LoadError> errors;
        if (!loader.LoadAssetsAndTemplates(errors) || !loader.RegisterScenes(host->Scenes(), errors)) return;
        // Progress past the tutorial, so the game manager goes straight to the level scene.
        Store::SetInt("CurrentLevelLogicalIndex", 1);
        host->Scenes().LoadAdditive(0);
        host->Frame(FrameTime);
        if (!host->Scenes().Loaded(LevelScene)) host->Scenes().LoadAdditive(LevelScene);
    }
    void Frame(float frameTime) {
        bot.BeforeFrame(frameTime);
        host->Frame(frameTime);
    }
};

void BM_FullLevelWithTheBot(benchmark::State& state) {
    double simulated = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        auto level = std::make_unique<PlayedLevel>();
        state.ResumeTiming();
        for (float t = 0; t < LevelSeconds; t += FrameTime) level->Frame(FrameTime);
        simulated += LevelSeconds;
        state.PauseTiming();
        level.reset();
        state.ResumeTiming();
    }
    state.counters["game_s_per_s"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FullLevelWithTheBot)->Unit(benchmark::kMillisecond);

// Frames of one physics step each, a few seconds into the level, so the figure compares with the
// physics step below.
void BM_LevelSteadyFrame(benchmark::State& state) {
    PlayedLevel level;
    const float step = level.host->PhysicsStep();
    for (int i = 0; i < 200; ++i) level.Frame(step);
    const uint64_t before = AllocCounter::Count();
    for (auto _ : state) level.Frame(step);
    state.counters["allocs"] = benchmark::Counter(static_cast<double>(AllocCounter::Count() - before),
                                                  benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_LevelSteadyFrame);

void BM_LevelPhysicsOnly(benchmark::State& state) {
    PlayedLevel level;
    const float step = level.host->PhysicsStep();
    for (int i = 0; i < 200; ++i) level.Frame(step);
    PhysicsWorld& physics = *level.host->System<PhysicsWorld>();
    for (auto _ : state) physics.OnPhysicsStep(step);
}
BENCHMARK(BM_LevelPhysicsOnly);

}  // namespace
