// The game's own data: every scene builds from its file without a problem, with its templates and
// assets, and runs its first second without a logged error.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "game/characters/PlayerCharacter.h"
#include "game/flow/LevelController.h"
#include "game/opponents/AICharacter.h"
#include "game/opponents/WayPoint.h"
#include "platform/Screen.h"
#include "platform/Store.h"
#include "platform/World.h"
#include "runtime/core/Host.h"
#include "runtime/data/LoadError.h"
#include "runtime/input/InputFeed.h"
#include "runtime/log/LogCapture.h"
#include "support/OwnDataRun.h"

namespace {

TEST(GameData, TheMainTutorialAndLevelScenesAreRegisteredFromTheirFiles) {
    OwnDataRun run;
    ASSERT_TRUE(run.Register()) << ListErrors(run.Errors());
    for (const int index : {OwnDataRun::MainScene, OwnDataRun::TutorialScene, OwnDataRun::LevelScene})
        EXPECT_TRUE(run.host.Scenes().Has(index)) << "scene " << index;
}

// The main scene opens the tutorial on a fresh store and the level scene once the tutorial is
// behind; either runs its first second beside the main scene without a logged error.
TEST(GameData, TheMainSceneOpensEachLevelSceneAndItRunsWithoutAnError) {
    struct Case {
        int storedLevel;
        int sceneIndex;
    };
    for (const Case c : {Case{0, 1}, Case{1, 2}, Case{7, 2}}) {
        SCOPED_TRACE("stored level " + std::to_string(c.storedLevel));
        LogCapture log;
        OwnDataRun run;
        ASSERT_TRUE(run.Register()) << ListErrors(run.Errors());
        Store::SetInt("CurrentLevelLogicalIndex", c.storedLevel);
        run.Start();
        run.host.Frames(60, 1.0f / 60.0f);
        EXPECT_NE(run.host.Scenes().Loaded(c.sceneIndex), nullptr);
        EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
    }
}

template <class T>
T* FindNamed(std::string_view name) {
    for (T* c : FindObjectsOfType<T>(true))
        if (c->GetSceneObject().Name() == name) return c;
    return nullptr;
}

// The level's welcome: the greeter waits through the level start, is released when the player
// steps out of the start, walks into view in front of the player and then hunts food.
TEST(GameData, TheLevelsGreeterWaitsForThePlayersFirstStepsThenWelcomesAndHuntsFood) {
    using State = AICharacter::State;
    LogCapture log;
    OwnDataRun run;
    ASSERT_TRUE(run.Register()) << ListErrors(run.Errors());
    Host& host = run.host;
    run.StartPastTheTutorial();
    host.Frames(30, 1.0f / 60.0f);
    AICharacter* greeter = FindNamed<AICharacter>("Greeter");
    const WayPoint* front = FindNamed<WayPoint>("Front");
    LevelController* level = LevelController::Instance();
    ASSERT_TRUE(greeter && front && level && PlayerCharacter::Instance());

    // A short push on the joystick starts the level; the player is still inside the ring.
    const Vec2 origin{Screen::Width() * 0.5f, Screen::Height() * 0.3f};
    InputFeed::TouchDown(0, origin);
    host.Frames(3, 1.0f / 60.0f);
    InputFeed::TouchMove(0, origin + Vec2{0, 40});
    host.Frames(3, 1.0f / 60.0f);
    InputFeed::TouchUp(0);
    host.Frames(1, 1.0f / 60.0f);
    ASSERT_TRUE(level->IsLevelStarted());
    EXPECT_EQ(greeter->CurrentState(), State::Fake_WaitForStart);
    const Vec3 waitingAt = greeter->GetTransform().Position();

    PlayerCharacter::Instance()->GetTransform().SetPosition({0, 0, -3.5f});
    host.Frames(3, 1.0f / 60.0f);
    EXPECT_EQ(greeter->CurrentState(), State::Fake_WayPoints) << "released by the ring";
    EXPECT_LT((greeter->GetTransform().Position() - waitingAt).Length(), 0.5f) << "waited in place";

    float nearestToFront = 1e9f;
    for (int frame = 0; frame < 600 && greeter->CurrentState() == State::Fake_WayPoints; ++frame) {
        host.Frames(1, 1.0f / 60.0f);
        nearestToFront = std::min(
            nearestToFront, (greeter->GetTransform().Position() - front->GetTransform().Position()).Length());
    }
    EXPECT_LT(nearestToFront, 1.0f) << "came up in front of the start";
    // The level runs meanwhile: a heavier rival may ram the greeter on its way.
    const State after = greeter->CurrentState();
    EXPECT_TRUE(after == State::SelectFoodToChase || after == State::ChasingFood || after == State::Dead)
        << "hunts food after the welcome, state " << static_cast<int>(after);
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

}  // namespace
