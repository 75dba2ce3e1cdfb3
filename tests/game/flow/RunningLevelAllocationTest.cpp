// A running level's frame allocates nothing: the clock, ranking re-sorts with rows trading
// places, and the views' texts, with 20 characters.
#include <gtest/gtest.h>

#include "FlowWorld.h"
#include "game/characters/Character.h"
#include "game/flow/LevelController.h"
#include "platform/Store.h"
#include "platform/World.h"
#include "support/AllocCounter.h"

namespace {

// Drives a level with 20 characters past its first move, changes the fat of four of them before
// each frame, and expects no counted allocation over the last 1000 of 1500 frames.
class RunningLevelAllocations : public FlowWorld {};

TEST_F(RunningLevelAllocations, SteadyFramesAllocateNothing) {
    Store::SetInt("CurrentLevelLogicalIndex", 1);
    LevelSceneLayout level;
    level.opponentFats.assign(19, 10.0f);
    level.controllerExtra = "        _levelTime: 100000\n";
    Register({}, level);
    Start();
    Frames(1);
    FirstMove();
    ASSERT_EQ(Level()->State(), LevelController::LevelState::Running);
    std::vector<Character*> characters = FindObjectsOfType<Character>();
    ASSERT_EQ(characters.size(), 20u);
    // Five frames go once round all 20 characters, and fat stays within 5 to 44: frame 1 with k 0
    // gives index 4 and 5 + (7 + 52) % 40 = 24.
    const auto shake = [&](int frame) {
        for (int k = 0; k < 4; ++k) {
            const size_t index = static_cast<size_t>((frame * 4 + k) % 20);
            characters[index]->SetFat(
                static_cast<float>(5 + (frame * 7 + static_cast<int>(index) * 13) % 40));
        }
    };
    int frame = 0;
    for (; frame < 500; ++frame) {
        shake(frame);
        Frames(1);
    }
    // Opened after 500 frames, so buffers that grow to their working size early on do not count.
    const AllocScope scope;
    for (; frame < 1500; ++frame) {
        shake(frame);
        Frames(1);
    }
    EXPECT_EQ(scope.Allocations(), 0u);
}

}  // namespace
