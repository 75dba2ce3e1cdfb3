// A level played by the bot allocates nothing, frame after frame, whether it is the first level of
// the process (what its busiest moments need was made ready as it loaded) or one that follows
// levels that showed the process eating, food spawning, spills on carriers, rams and deaths.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/bot/AutoplayBot.h"
#include "game/characters/Character.h"
#include "game/flow/LevelController.h"
#include "game/food/DroppedFoodHolder.h"
#include "platform/World.h"
#include "runtime/core/Host.h"
#include "runtime/physics/EngineAllocations.h"
#include "support/AllocCounter.h"
#include "support/OwnDataRun.h"

namespace {

constexpr float FrameTime = 1.0f / 60.0f;
// The first two seconds of a level still build it (its load, first frames, first food and labels).
constexpr int SettlingFrames = 120;
constexpr int MaxFrames = 60 * 60 * 5;

// Levels played to their results before the measured one; each case runs in a fresh process.
class LevelAllocations : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        ASSERT_TRUE(run.Register()) << ListErrors(run.Errors());
        run.StartPastTheTutorial();
    }
    void Frame() {
        bot.BeforeFrame(FrameTime);
        host->Frame(FrameTime);
        ++frames;
    }
    static bool Running() {
        const LevelController* level = LevelController::Instance();
        return level && level->State() == LevelController::LevelState::Running;
    }
    void PlayUntilRunning() {
        while (!Running() && frames < MaxFrames) Frame();
    }

    OwnDataRun run{7};
    Host* const host = &run.host;
    AutoplayBot bot{[](const InputOp& op) { op.Apply(); }};
    int frames = 0;
};

TEST_P(LevelAllocations, ALevelAllocatesNothingAfterItsFirstSeconds) {
    // Warm-up: whole levels played by the bot to their results, none for the first level.
    const int warmUpLevels = GetParam();
    const LevelController* previous = nullptr;
    for (int level = 0; level < warmUpLevels + 1; ++level) {
        while ((!Running() || LevelController::Instance() == previous) && frames < MaxFrames) Frame();
        ASSERT_TRUE(Running()) << "the bot did not reach level " << level + 1;
        previous = LevelController::Instance();
        if (level == warmUpLevels) break;
        while (Running() && LevelController::Instance() == previous && frames < MaxFrames) Frame();
    }
    for (int i = 0; i < SettlingFrames; ++i) Frame();
    const LevelController* second = LevelController::Instance();
    const size_t charactersAtStart = FindObjectsOfType<Character>().size();

    uint64_t allocations = 0;
    int measured = 0, framesWithCarriers = 0, framesMakingOrDestroying = 0;
    std::vector<int> allocatingFrames;
    while (Running() && LevelController::Instance() == second && frames < MaxFrames) {
        const size_t objects = host->World().ObjectCount();
        bot.BeforeFrame(FrameTime);  // the test's player, not the game: outside the count
        const AllocScope scope;
        const uint64_t engineBefore = EngineAllocations::Count();
        host->Frame(FrameTime);
        ++frames;
        // The physics engine's own allocations count too.
        const uint64_t made = scope.Allocations() + (EngineAllocations::Count() - engineBefore);
        if (!Running() || LevelController::Instance() != second) break;  // the result's frame is not play
        allocations += made;
        if (made != 0 && allocatingFrames.size() < 10) allocatingFrames.push_back(measured);
        ++measured;
        // Looked at outside the measured frame: the lookups build lists of their own.
        framesMakingOrDestroying += host->World().ObjectCount() != objects ? 1 : 0;
        framesWithCarriers += FindObjectsOfType<DroppedFoodHolder>().empty() ? 0 : 1;
    }
    EXPECT_EQ(allocations, 0u) << "first allocating frames: " << testing::PrintToString(allocatingFrames);
    // The measured stretch was a level in full play.
    EXPECT_GT(measured, 20 * 60) << measured;
    EXPECT_GT(framesMakingOrDestroying, 100) << "food eaten, spawned and spilled";
    EXPECT_GT(framesWithCarriers, 0) << "spills";
    EXPECT_LT(FindObjectsOfType<Character>().size(), charactersAtStart) << "deaths";
}

INSTANTIATE_TEST_SUITE_P(WarmUpLevels, LevelAllocations, ::testing::Values(0, 3),
                         [](const ::testing::TestParamInfo<int>& param) {
                             return param.param == 0 ? std::string("FirstLevel")
                                                     : "After" + std::to_string(param.param) + "Levels";
                         });

}  // namespace
