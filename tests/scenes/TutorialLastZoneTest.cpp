// Scenario on the game's own tutorial: the lessons are passed quickly, then the player walks into
// the last zone and, while the gate sinks, walks on towards the arena or runs back towards the
// giants' section, and stops at some moment of the sinking; after START it is inside the arena,
// walks on into it and eats. The giants keep the size their fat gives them.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/characters/PlayerCharacter.h"
#include "game/flow/LevelController.h"
#include "game/food/Food.h"
#include "game/food/LevelFoodManager.h"
#include "game/opponents/AICharacter.h"
#include "game/tutorial/MainTutorialManager.h"
#include "platform/Button.h"
#include "platform/Physics.h"
#include "platform/RectTransform.h"
#include "platform/Scenes.h"
#include "runtime/core/RandomSource.h"
#include "runtime/data/LoadError.h"
#include "runtime/input/InputFeed.h"
#include "support/GameScene.h"
#include "support/OwnDataRun.h"
#include "support/TempStore.h"

namespace {

using TS = MainTutorialManager::TutorialState;
constexpr float StepTime = 0.02f;
const Vec2 StickOrigin{640, 300};

// Where the player walks while the gate sinks, and for what share of the sinking before it stops;
// a grown player (fat given) reaches the zone already across the closing wall's line.
struct Walk {
    const char* name;
    float share;
    Vec3 towards;
    float fat = 0.0f;
};
constexpr float GrownFat = 40.0f;
const Vec3 IntoTheArena{0, 0, 10};
const Vec3 BackToTheGiants{0, 0, -12};

class TutorialLastZone : public GameSceneTest, public ::testing::WithParamInterface<Walk> {
protected:
    void SetUp() override {
        RandomSource::Seed(11);
        InputFeed::SetScreenSize(1280, 720);
        std::vector<LoadError> errors;
        ASSERT_TRUE(OwnDataRun::Register(host, loader, errors)) << ListErrors(errors);
        SceneManager::LoadSceneAdditive(OwnDataRun::MainScene);
        host.Frames(3, StepTime);
        ASSERT_NE(MainTutorialManager::Instance(), nullptr) << "a fresh start opens the tutorial";
    }

    PlayerCharacter& Player() { return *PlayerCharacter::Instance(); }
    Vec3 PlayerPos() { return Player().GetTransform().Position(); }
    TS State() const { return MainTutorialManager::Instance()->State(); }
    bool WaitFor(TS state, int limit = 600) {
        for (int i = 0; i < limit && State() != state; ++i) host.Frame(StepTime);
        return State() == state;
    }
    void Place(Vec3 at) {
        Player().GetTransform().SetPosition(at);
        host.Frames(3, StepTime);
    }
    // Holds the stick towards `target` for at most `limit` frames or until `done`.
    void Steer(Vec3 target, const std::function<bool()>& done, int limit) {
        InputFeed::TouchDown(0, StickOrigin);
        host.Frame(StepTime);
        for (int i = 0; i < limit && !done(); ++i) {
            Vec3 d = target - PlayerPos();
            d.y = 0;
            const Vec3 n = d.Normalized();
            InputFeed::TouchMove(0, StickOrigin + Vec2{n.x, n.z} * 55.0f);
            host.Frame(StepTime);
        }
        InputFeed::TouchUp(0);
        host.Frame(StepTime);
    }
    void Die(const char* name) {
        if (AICharacter* c = Find<AICharacter>(name)) c->Die();
        host.Frame(StepTime);
    }
    // The lessons before the last one, each passed by its shortest road.
    void PassTheLessons() {
        for (const char* apple : {"Apple1", "Apple2", "Apple3", "Apple4", "Apple5"})
            if (Food* food = Find<Food>(apple)) Place(food->GetTransform().Position());
        ASSERT_TRUE(WaitFor(TS::Ram_WaitForKillingOpponent)) << "the eating lesson ended";
        Die("Small1");
        Die("Small2");
        ASSERT_TRUE(WaitFor(TS::SugarRush_WaitingForPlayerEnter)) << "the ramming lesson ended";
        for (const char* giant : {"Giant1", "Giant2"})
            EXPECT_NEAR(Find<AICharacter>(giant)->GetTransform().LocalScale().x, 2.0f, 1e-4)
                << "a giant's fat gives it its lesson's size";
        Place({0, 0, -18.5f});
        ASSERT_EQ(State(), TS::SugarRush_WaitingForEatingFoods);
        for (const char* giant : {"Giant1", "Giant2"})
            EXPECT_NEAR(Find<AICharacter>(giant)->GetTransform().LocalScale().x, 2.0f, 1e-4)
                << "the lesson's scale is the one the giant's fat gave it";
        Player().SetSugarRushFat(10000);
        ASSERT_EQ(State(), TS::SugarRush_WaitingForKillingEnemy);
        Die("Giant1");
        Die("Giant2");
        ASSERT_TRUE(WaitFor(TS::MainGame_WaitForPlayerCommingToTrigger)) << "the giants' lesson ended";
        Place({0, 0, -8});
    }

    TempStore store;
};

// When the player stops, as a share of the gate's sinking: at once in the zone; on the way to the
// gate, about when it is low enough to cross, beyond it, and only once it has gone; or running
// back the way it came for as long, from a step past the porch's end to the whole sinking.
INSTANTIATE_TEST_SUITE_P(
    Moments, TutorialLastZone,
    ::testing::Values(Walk{"AtOnce", 0.0f, IntoTheArena}, Walk{"OnTowardsTheGate", 0.15f, IntoTheArena},
                      Walk{"AsTheGateIsLowEnough", 0.3f, IntoTheArena},
                      Walk{"BeyondTheGate", 0.6f, IntoTheArena},
                      Walk{"OnUntilTheGateHasGone", 1.0f, IntoTheArena},
                      Walk{"BackAStep", 0.15f, BackToTheGiants}, Walk{"BackAWhile", 0.3f, BackToTheGiants},
                      Walk{"BackForMostOfIt", 0.6f, BackToTheGiants},
                      Walk{"BackUntilTheGateHasGone", 1.0f, BackToTheGiants},
                      Walk{"GrownAtOnce", 0.0f, IntoTheArena, GrownFat},
                      Walk{"GrownBackAWhile", 0.3f, BackToTheGiants, GrownFat}),
    [](const ::testing::TestParamInfo<Walk>& walk) { return std::string(walk.param.name); });

TEST_P(TutorialLastZone, StoppingAtAnyMomentOfTheGatesSinkingLeavesThePlayerInsideTheArena) {
    ASSERT_NO_FATAL_FAILURE(PassTheLessons());
    if (GetParam().fat > 0.0f) Player().SetFat(GetParam().fat);
    // Walk north into the last zone; the gate sinks from the moment the zone is entered.
    Steer(
        {0, 0, -2.5f}, [&] { return State() == TS::MainGame_Intro; }, 400);
    ASSERT_EQ(State(), TS::MainGame_Intro) << "the last zone was reached";
    // The gate sinks from height 1 to -6 at 3 m/s.
    const int sinkingFrames = static_cast<int>(7.0f / 3.0f / StepTime);
    const int walking = static_cast<int>(GetParam().share * static_cast<float>(sinkingFrames));
    if (walking > 0)
        Steer(
            GetParam().towards, [] { return false; }, walking);
    ASSERT_TRUE(WaitFor(TS::MainGame_ShowLastUI)) << "the gate sank";
    host.Frames(30, StepTime);
    const Vec3 stopped = PlayerPos();

    Button* start = Find<Button>("BtnStart");
    ASSERT_NE(start, nullptr);
    const Vec2 at = start->GetComponent<RectTransform>()->ScreenRect().Center();
    InputFeed::TouchDown(0, at);
    host.Frame(StepTime);
    InputFeed::TouchUp(0, at);
    host.Frame(StepTime);
    ASSERT_EQ(State(), TS::Finished) << "START was pressed";
    host.Frames(20, StepTime);
    EXPECT_NEAR(PlayerPos().y, stopped.y, 1e-3)
        << "still on a floor after START, stopped at z = " << stopped.z;
    const Bounds wall = Find<BoxCollider>("ArenaClose")->WorldBounds();
    EXPECT_GT(Player().GetComponent<CapsuleCollider>()->WorldBounds().Min().z, wall.Max().z)
        << "the closing wall stands behind the player, stopped at z = " << stopped.z;

    // Into the arena, after the nearest food, until something is eaten.
    const float before = Player().CurrentFatAmount();
    const auto nearestFood = [&] {
        Vec3 best = PlayerPos() + Vec3{0, 0, 10};
        float bestDistance = 1e9f;
        for (const Ref<Food>& ref : LevelFoodManager::Instance()->CurrentFoods()) {
            const Food* food = ref.Get();
            if (!food) continue;
            const float d = Vec3::Distance(food->GetTransform().Position(), PlayerPos());
            if (food->GetTransform().Position().z > 0.5f && d < bestDistance) {
                bestDistance = d;
                best = food->GetTransform().Position();
            }
        }
        return best;
    };
    for (int leg = 0; leg < 20 && Player().CurrentFatAmount() <= before; ++leg)
        Steer(
            nearestFood(), [&] { return Player().CurrentFatAmount() > before; }, 100);
    EXPECT_GT(Player().CurrentFatAmount(), before) << "the player ate in the arena";
    EXPECT_GT(PlayerPos().z, 0.0f) << "and is in it";
    EXPECT_EQ(LevelController::Instance()->State(), LevelController::LevelState::Running);
}

}  // namespace
