// A running level's frame with the level controller and 20 characters: the clock ticks, fats
// change every frame so the ranking re-sorts (rows trading places) and the ranking and clock
// views rewrite their texts. The allocs counter is heap allocations per frame.
#include <benchmark/benchmark.h>

#include <vector>

#include "game/characters/Character.h"
#include "game/flow/LevelController.h"
#include "platform/World.h"
#include "runtime/core/Host.h"
#include "runtime/data/DataLoader.h"
#include "runtime/input/InputFeed.h"
#include "runtime/log/LogCapture.h"
#include "support/AllocCounter.h"
#include "support/LevelSceneTexts.h"

namespace {

constexpr int CharacterCount = 20;
constexpr int FatChangesPerFrame = 4;

// Fats that keep moving characters past each other in the ranking.
void ShakeFats(const std::vector<Character*>& characters, int frame) {
    for (int k = 0; k < FatChangesPerFrame; ++k) {
        const int index = (frame * FatChangesPerFrame + k) % CharacterCount;
        characters[static_cast<size_t>(index)]->SetFat(static_cast<float>(5 + (frame * 7 + index * 13) % 40));
    }
}

void BM_RunningLevelFrame(benchmark::State& state) {
    LogCapture quiet;  // the level reports its start with no analytics wrapper here
    Host host(HostOptions::Headless());
    InputFeed::SetScreenSize(1280, 720);
    DataLoader loader(BR_DATA_DIR);
    std::vector<LoadError> errors;
    LevelSceneLayout layout;
    layout.opponentFats.assign(CharacterCount - 1, 10.0f);
    layout.controllerExtra = "        _levelTime: 1000000\n";
    host.World().BeginBatch();
    const bool built =
        loader.BuildSceneFromText(LevelSceneYaml(layout), "level.yaml", *host.World().DefaultScene(), errors);
    host.World().EndBatch();
    if (!built) {
        state.SkipWithError(errors.empty() ? "level did not build" : errors.front().ToString().c_str());
        return;
    }
    const float dt = host.PhysicsStep();
    host.Frame(dt);
    InputFeed::TouchDown(0, {200, 360});  // the first move starts the level
    host.Frame(dt);
    InputFeed::TouchMove(0, {200, 300});
    host.Frame(dt);
    InputFeed::TouchUp(0);
    host.Frame(dt);
    LevelController* level = LevelController::Instance();
    if (!level || level->State() != LevelController::LevelState::Running) {
        state.SkipWithError("the level is not running");
        return;
    }
    std::vector<Character*> characters = FindObjectsOfType<Character>();
    int frame = 0;
    for (; frame < 500; ++frame) {  // every row has shown every name once
        ShakeFats(characters, frame);
        host.Frame(dt);
    }
    const uint64_t before = AllocCounter::Count();
    for (auto _ : state) {
        ShakeFats(characters, frame++);
        host.Frame(dt);
    }
    state.counters["allocs"] = benchmark::Counter(static_cast<double>(AllocCounter::Count() - before),
                                                  benchmark::Counter::kAvgIterations);
    state.counters["characters"] = static_cast<double>(level->AliveChars().size());
}
BENCHMARK(BM_RunningLevelFrame);

}  // namespace
