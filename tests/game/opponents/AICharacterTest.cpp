// Opponents on the real runtime: target choice among the nearest food, navigation paths followed
// corner by corner with physics, the pushed pause, scripted starts and walks, the off-screen gift
// and the showdown coefficient.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "game/characters/PlayerCharacter.h"
#include "game/flow/LevelController.h"
#include "game/food/Food.h"
#include "game/food/LevelFoodManager.h"
#include "game/opponents/AICharacter.h"
#include "game/opponents/WayPoint.h"
#include "platform/Physics.h"
#include "platform/Transform.h"
#include "runtime/core/RandomSource.h"
#include "runtime/input/InputFeed.h"
#include "support/AllocCounter.h"
#include "support/FoodArena.h"

namespace {

using State = AICharacter::State;

// A 40 x 40 walkable floor with its top at 0.
constexpr const char* Floor = R"(  - name: NavFloor
    position: [0, -0.5, 0]
    components:
      - type: BoxCollider
        size: [40, 1, 40]
        layer: Ground
      - type: NavMeshSurface
        _agentRadius: 0.5
)";

// A wall along x = 0 from z = -20 to z = 4: from x < 0 to x > 0 the way leads round its end.
constexpr const char* Wall = R"(  - name: Wall
    position: [0, 1, -8]
    components:
      - type: BoxCollider
        size: [1, 2, 24]
      - type: NavMeshObstacle
)";

// A camera 30 above the origin looking straight down: the view spans about 64 x 36 units.
constexpr const char* Camera = R"(  - name: Camera
    position: [0, 30, 0]
    rotation: [90, 0, 0]
    components:
      - type: Camera
      - type: GameCamera
        _camera: .
)";

// Opponent tests on the shared food arena. Setup builds the level but does not start it; a test
// then calls StartLevel, or one of the start methods of the opponent, and advances time with Steps
// or StepUntil.
class Opponents : public FoodArenaTest {
protected:
    // Puts together floor, the test's own objects, player and opponent, in that order. `botFields`
    // is pasted into the opponent's component, so its lines need the eight-space indent and a
    // closing newline. The player stands at (-18, 0, 18), near a corner of the floor and away from
    // where the tests place food.
    void Setup(std::string objects, std::string botFields = "", Vec3 botAt = {0, 0, 0}) {
        InputFeed::SetScreenSize(1280, 720);
        AddFoodTemplates();
        objects = Floor + objects;
        objects += CharacterEntry("Player", "PlayerCharacter", {-18, 0, 18});
        objects += CharacterEntry("Bot", "AICharacter", botAt, botFields);
        Build(LevelYaml(objects));
        bot = Find<AICharacter>("Bot");
        player = Find<PlayerCharacter>("Player");
        ASSERT_NE(bot, nullptr);
        // The game's body: heavy and slowed by drag, so it settles where it steers to.
        for (Character* c : {static_cast<Character*>(bot), static_cast<Character*>(player)}) {
            c->GetComponent<Rigidbody>()->SetMass(10);
            c->GetComponent<Rigidbody>()->SetDrag(4);
        }
        // One frame runs before the test body, so objects are looked at and changed only after
        // they have been through a first update.
        host.Frame(0.02f);
    }
    Food* FoodNamed(const char* name) { return Find<Food>(name); }
    Vec3 BotPos() const { return bot->GetTransform().Position(); }
    Vec3 BotVelocity() const { return bot->GetComponent<Rigidbody>()->Velocity(); }
    void Steps(int count) { host.PhysicsFrames(count); }
    // Steps until `done` holds or `limit` steps have run; answers whether it held.
    template <class F>
    bool StepUntil(F done, int limit) {
        // The condition is tested before each step, so one that already holds costs no step, and
        // `done` may also gather data on every call.
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            host.PhysicsFrames(1);
        }
        // The loop ends right after a step; this last call lets the result of step number `limit`
        // count.
        return done();
    }

    AICharacter* bot = nullptr;
    PlayerCharacter* player = nullptr;
};

TEST_F(Opponents, WithoutFoodItKeepsSelectingStandsStillAndDrawsNothing) {
    Setup("");
    StartLevel();
    EXPECT_EQ(bot->CurrentState(), State::SelectFoodToChase);
    // The count is taken after the level start, so only draws made during the twenty steps would
    // show.
    const uint64_t draws = RandomSource::DrawCount();
    Steps(20);
    EXPECT_EQ(bot->CurrentState(), State::SelectFoodToChase);
    EXPECT_EQ(RandomSource::DrawCount(), draws) << "no draw when there is no food";
    EXPECT_LT(BotVelocity().Length(), 1e-4f);
}

TEST_F(Opponents, TargetIsOneOfTheFiveNearestWithOneDrawPerChoice) {
    std::string foods;
    for (int i = 1; i <= 8; ++i)
        foods += FoodEntry("Apple", ("F" + std::to_string(i)).c_str(), {2.0f * i, 0.5f, 0});
    // The foods lie at x = 2, 4, ... 16 and the opponent at the origin, so F1 to F5 are at most 10
    // away along x and F6 is at 12.
    Setup(foods);
    std::set<std::string> chosen;
    for (int i = 0; i < 200; ++i) {
        const uint64_t draws = RandomSource::DrawCount();
        // Each call makes the opponent choose afresh, so 200 choices can be sampled without any
        // movement changing the distances.
        bot->StartAI();
        ASSERT_EQ(bot->CurrentState(), State::ChasingFood);
        EXPECT_EQ(RandomSource::DrawCount(), draws + 1);
        chosen.insert(bot->CurrentFood()->GetSceneObject().Name());
    }
    // Equality checks both sides: no farther food is ever taken, and each of the five turns up at
    // least once. With an even choice, missing one in 200 tries is practically impossible.
    EXPECT_EQ(chosen, (std::set<std::string>{"F1", "F2", "F3", "F4", "F5"}));
}

TEST_F(Opponents, PathLeadsRoundTheWallAndTheOpponentEatsTheFood) {
    // Opponent and melon face each other across the wall at z = -6, so the straight line between
    // them is blocked and the way leads past z = 4.
    Setup(std::string(Wall) + FoodEntry("Melon", "Melon", {6, 0.5f, -6}), "", {-6, 0, -6});
    StartLevel();
    ASSERT_EQ(bot->CurrentState(), State::ChasingFood);
    ASSERT_GE(bot->CurrentMovePath().CornerCount(), 4) << "start, round the wall's end, the food";
    const float fatBefore = bot->CurrentFatAmount();
    float farthestZ = -100;
    ASSERT_TRUE(StepUntil(
        [&] {
            // StepUntil calls this once per step, which makes it the place to record how far along
            // z the opponent got.
            farthestZ = std::max(farthestZ, BotPos().z);
            return bot->CurrentFatAmount() > fatBefore;
        },
        1500))
        << "stuck at " << BotPos().x << ", " << BotPos().z << " corner " << bot->CurrentMovePointIndex();
    EXPECT_NEAR(bot->CurrentFatAmount() - fatBefore, 3.0f, 1e-4f) << "the melon's fat";
    EXPECT_GT(farthestZ, 4.0f) << "went round the wall's end";
}

TEST_F(Opponents, HuntingAlongAPathAllocatesNothing) {
    Setup(std::string(Wall) + std::string(Camera) + FoodEntry("Melon", "Melon", {6, 0.5f, -6}), "",
          {-6, 0, -6});
    StartLevel();
    // The first steps run outside the measured scope, so choosing the food and building the path
    // are not counted.
    Steps(5);
    ASSERT_EQ(bot->CurrentState(), State::ChasingFood);
    AllocScope scope;
    Steps(60);  // corner by corner, not yet at the food
    EXPECT_EQ(scope.Allocations(), 0u);
    // Guards against an empty result: the opponent must have passed on to a later corner,
    // otherwise the zero could come from standing still.
    EXPECT_GT(bot->CurrentMovePointIndex(), 0);
}

TEST_F(Opponents, FinalLegFollowsTheFoodWhereItIsNow) {
    Setup(FoodEntry("Apple", "Apple", {8, 0.5f, 0}));
    StartLevel();
    // Two corners mean start and food only, so the opponent is on its final leg from the first
    // step.
    ASSERT_EQ(bot->CurrentMovePath().CornerCount(), 2);
    FoodNamed("Apple")->GetTransform().SetPosition({8, 0.5f, 6});
    Steps(15);
    const Vec3 v = BotVelocity();
    // The food now lies in direction (8, 6), a slope of 0.75. Steering at the old corner would
    // keep z near 0, so 0.4 separates the two while leaving room for the turn.
    EXPECT_GT(v.z, 0.4f * v.x) << "heads for the food's new place, not the path's last corner";
}

TEST_F(Opponents, WhilePushedItStopsSteeringAndResumesAtTheSameCorner) {
    Setup(std::string(Wall) + FoodEntry("Apple", "Apple", {6, 0.5f, -6}), "", {-6, 0, -6});
    StartLevel();
    Steps(30);
    ASSERT_EQ(bot->CurrentState(), State::ChasingFood);
    const int corner = bot->CurrentMovePointIndex();
    Food* target = bot->CurrentFood();
    // The push has no direction of its own; only its duration matters here. The speed is read
    // after the call, so it is the right starting point for the comparison below.
    bot->BellyPush({}, 0.3f, "");
    float speed = BotVelocity().Length();
    for (int i = 0; i < 10; ++i) {
        Steps(1);
        // With no steering force, drag can only slow the body, so each step's speed may not exceed
        // the one before. The small tolerance covers rounding.
        EXPECT_LE(BotVelocity().Length(), speed + 1e-4f) << "no steering force while pushed";
        speed = BotVelocity().Length();
    }
    EXPECT_EQ(bot->CurrentState(), State::ChasingFood);
    EXPECT_EQ(bot->CurrentMovePointIndex(), corner);
    EXPECT_EQ(bot->CurrentFood(), target);
    Steps(30);
    EXPECT_GT(BotVelocity().Length(), speed) << "steering again after the push";
}

TEST_F(Opponents, TargetEatenByAnotherMakesItChooseAgainAndLetGoOfTheEatenOne) {
    Setup(FoodEntry("Apple", "A", {5, 0.5f, 0}) + FoodEntry("Apple", "B", {-5, 0.5f, 0}));
    StartLevel();
    Food* target = bot->CurrentFood();
    ASSERT_NE(target, nullptr);
    // This reference turns false when the food object is gone, which the wait below relies on. The
    // plain pointer cannot tell that and must not be followed afterwards.
    Ref<Food> eaten = target;
    // The name is copied while the food still exists, for the comparison made after it has gone.
    const std::string eatenName = target->GetSceneObject().Name();
    target->CollectMe(player);
    // No step has run since CollectMe, so the new choice must come from the collect event itself
    // and not from a later update.
    EXPECT_EQ(bot->CurrentState(), State::ChasingFood) << "chose again at once";
    // The eaten food stays listed until it goes, so the new choice may fall on it again; the
    // opponent then listens to it once, not twice.
    EXPECT_EQ(target->Event_FoodCollect.Count(), bot->CurrentFood() == target ? 1 : 0);
    ASSERT_TRUE(StepUntil([&] { return !eaten; }, 200));
    // One more step gives an opponent whose chosen food has just vanished the chance to pick the
    // remaining one.
    Steps(1);
    ASSERT_NE(bot->CurrentFood(), nullptr);
    EXPECT_NE(bot->CurrentFood()->GetSceneObject().Name(), eatenName) << "once gone, the other food";
}

TEST_F(Opponents, ALaterEventOfAFoodItGaveUpChangesNothing) {
    // A scripted opponent that hunts food once released, set back to waiting by the level start.
    Setup(FoodEntry("Apple", "A", {5, 0.5f, 0}),
          "        _aiType: Fake\n        _actionAfterFakeWaypointsMoveFinished: StartNormalAI\n");
    // There are no waypoints, so the scripted part is over at once and StartNormalAI takes it
    // straight to hunting.
    bot->TryStartFakeAI();
    ASSERT_EQ(bot->CurrentState(), State::ChasingFood);
    Food* target = bot->CurrentFood();
    StartLevel();
    EXPECT_EQ(bot->CurrentState(), State::Fake_WaitForStart);
    EXPECT_EQ(bot->CurrentFood(), nullptr);
    // If the opponent were still subscribed to this food, the event would make it choose again and
    // leave the waiting state.
    target->CollectMe(player);
    EXPECT_EQ(bot->CurrentState(), State::Fake_WaitForStart) << "the eaten food no longer concerns it";
    // The earlier release still counts although the level start set the state back to waiting, so
    // this call has no effect.
    bot->TryStartFakeAI();
    EXPECT_EQ(bot->CurrentState(), State::Fake_WaitForStart) << "a scripted start happens once";
}

TEST_F(Opponents, ScriptedOpponentWalksItsWaypointsInOrderThenChasesThePlayer) {
    const std::string points = R"(  - name: P1
    position: [6, 0, 0]
    components: [{type: WayPoint}]
  - name: P2
    position: [6, 0, 6]
    components: [{type: WayPoint}]
)";
    Setup(points,
          "        _aiType: Fake\n        _fakeAIWayPoints: [P1, P2]\n        _fakeAIStartKeyCode: K\n");
    StartLevel();
    EXPECT_EQ(bot->CurrentState(), State::Fake_WaitForStart);
    InputFeed::KeyDown(Key::K);
    // The key goes down before the frame and up after it, so the frame's update sees the press.
    host.Frame(0.02f);
    InputFeed::KeyUp(Key::K);
    EXPECT_EQ(bot->CurrentState(), State::Fake_WayPoints);
    // The index moves to 1 when the first point counts as reached, so the position checked next is
    // the place where the opponent turned to the second.
    ASSERT_TRUE(StepUntil([&] { return bot->CurrentMovePointIndex() == 1; }, 600));
    EXPECT_LT((BotPos() - Vec3{6, 0, 0}).Length(), 0.7f) << "reached the first point first";
    ASSERT_TRUE(StepUntil([&] { return bot->CurrentState() == State::Fake_ChasePlayer; }, 600));
    EXPECT_LT((BotPos() - Vec3{6, 0, 6}).Length(), 0.6f);
    Steps(20);
    const Vec3 towardsPlayer = (player->GetTransform().Position() - BotPos()).Normalized();
    // The dot product of two unit vectors is the cosine of their angle, so 0.9 allows about 26
    // degrees. The opponent arrives heading along +z and the player lies towards -x, so the twenty
    // steps are there for the turn.
    EXPECT_GT(Vec3::Dot(BotVelocity().Normalized(), towardsPlayer), 0.9f);
}

TEST_F(Opponents, AWaypointThatIsGoneIsSkipped) {
    const std::string points = R"(  - name: Gone
    position: [-6, 0, 0]
    components: [{type: WayPoint}]
  - name: Kept
    position: [6, 0, 0]
    components: [{type: WayPoint}]
)";
    Setup(points, "        _aiType: Fake\n        _fakeAIWayPoints: [Gone, Kept]\n");
    // The point is destroyed after the scene is built, so the opponent's list was filled while it
    // existed and now has an entry whose object is gone. The points lie on opposite sides of the
    // start, which makes the final position tell them apart.
    DestroyImmediate(&Find<WayPoint>("Gone")->GetSceneObject());
    StartLevel();
    bot->TryStartFakeAI();
    ASSERT_TRUE(StepUntil([&] { return bot->CurrentState() == State::Fake_ChasePlayer; }, 600));
    EXPECT_LT((BotPos() - Vec3{6, 0, 0}).Length(), 0.7f) << "walked to the kept point only";
}

TEST_F(Opponents, SpaceMeansNoKeyAndOnlyScriptedOpponentsStart) {
    // No start key is given, so this opponent has the field's default.
    Setup("", "        _aiType: Fake\n");
    StartLevel();
    InputFeed::KeyDown(Key::Space);
    host.Frame(0.02f);
    EXPECT_EQ(bot->CurrentState(), State::Fake_WaitForStart) << "Space never starts it";
    bot->TryStartFakeAI();
    EXPECT_EQ(bot->CurrentState(), State::Fake_ChasePlayer) << "no waypoints, chase the player";
    Steps(1);
    // Only the sign is checked: after a single step the velocity is small, but it must already
    // point towards the player.
    EXPECT_GT(Vec3::Dot(BotVelocity(), player->GetTransform().Position() - BotPos()), 0.0f)
        << "from the first step after its start";
}

TEST_F(Opponents, ADeadScriptedOpponentStaysDeadAndStill) {
    Setup("", "        _aiType: Fake\n        _fakeAIStartKeyCode: K\n");
    StartLevel();
    bot->Die();
    EXPECT_EQ(bot->CurrentState(), State::Dead);
    // Both ways to release a scripted opponent are tried, the key and the direct call, and neither
    // may bring it back from Dead.
    InputFeed::KeyDown(Key::K);
    host.Frame(0.02f);
    bot->TryStartFakeAI();
    EXPECT_EQ(bot->CurrentState(), State::Dead);
    Steps(5);
    EXPECT_LT(BotVelocity().Length(), 1e-4f);
}

TEST_F(Opponents, ActivatorVolumeReleasesItsOpponentsWhenThePlayerWalksIn) {
    const std::string zone = R"(  - name: Zone
    position: [-10, 1, 18]
    components:
      - type: BoxCollider
        isTrigger: true
        size: [4, 2, 4]
      - type: ObjectTrigger
        _validTags: [Player]
      - type: FakeAIActivatorTrig
        _trig: Zone
        _aiCharacters: [Bot]
)";
    // The zone covers x from -12 to -8 and z from 16 to 20. The player starts at x = -18, outside
    // it, so entering happens only when the test moves the player.
    Setup(zone, "        _aiType: Fake\n");
    StartLevel();
    EXPECT_EQ(bot->CurrentState(), State::Fake_WaitForStart);
    player->GetTransform().SetPosition({-10, 0, 18});
    // The trigger is noticed by the physics steps, not by SetPosition, so a few steps must run
    // before the state is checked.
    Steps(3);
    EXPECT_EQ(bot->CurrentState(), State::Fake_ChasePlayer);
}

TEST_F(Opponents, OffScreenItGainsFatOnItsTimerWhichPausesInSight) {
    // Equal minimum and maximum take the chance out of the test: the countdown is 1 s and the gift
    // 3.
    Setup(std::string(Camera),
          "        _outOfSightFatTimeMin: 1\n        _outOfSightFatTimeMax: 1\n"
          "        _outOfSightFatValMin: 3\n        _outOfSightFatValMax: 3\n",
          {0, 0, 0});
    bot->GetComponent<Rigidbody>()->SetIsKinematic(true);  // stays where it is put
    StartLevel();
    const float fat = bot->CurrentFatAmount();
    bot->GetTransform().SetPosition({0, 0, 0});
    // 60 frames of 0.05 s are 3 s, three times the countdown, so a timer that ran in sight would
    // have paid out.
    host.Frames(60, 0.05f);
    EXPECT_EQ(bot->CurrentFatAmount(), fat) << "in sight: no gift";
    EXPECT_FLOAT_EQ(bot->OutOfSightFatTimer(), 1.0f) << "the countdown waits";
    // 0.1 of a view inside the margin beside the screen's right edge still counts as in sight.
    const float halfWidth = 30.0f * std::tan(30.0f * Deg2Rad) * 1280.0f / 720.0f;
    // Half the view's width is about 30.8 units. At 1.15 times that, the opponent is 0.075 of a
    // view past the edge, inside the 0.1 margin; at 1.3 times it is 0.15 past and out of sight.
    bot->GetTransform().SetPosition({halfWidth * 1.15f, 0, 0});
    host.Frames(30, 0.05f);
    EXPECT_EQ(bot->CurrentFatAmount(), fat);
    bot->GetTransform().SetPosition({halfWidth * 1.3f, 0, 0});
    host.Frames(10, 0.05f);
    // Ten frames of 0.05 s take 0.5 s off the untouched 1 s. The next ten bring it to zero and the
    // gift arrives.
    EXPECT_FLOAT_EQ(bot->OutOfSightFatTimer(), 0.5f);
    host.Frames(10, 0.05f);
    EXPECT_NEAR(bot->CurrentFatAmount() - fat, 3.0f, 1e-4f) << "3 kg x the level's coefficient 1";
    // The point is in line with the screen's centre, so its position across the screen alone would
    // pass for in sight; only the depth behind the camera tells it apart. A second gift also shows
    // that the countdown started again after the first.
    bot->GetTransform().SetPosition({0, 40, 0});  // above the camera: behind it
    host.Frames(20, 0.05f);
    EXPECT_NEAR(bot->CurrentFatAmount() - fat, 6.0f, 1e-4f) << "behind the camera is out of sight";
}

TEST_F(Opponents, FromTheShowdownOnItsGainsAreMultiplied) {
    Setup("");
    StartLevel();
    const float fat = bot->CurrentFatAmount();
    // The event is raised directly, so the test needs no level that plays on to its showdown. The
    // 1.5 added next must count double, giving 3.
    LevelController::Instance()->Event_ShowDownStart.Raise();
    bot->AddFat(1.5f);
    EXPECT_FLOAT_EQ(bot->CurrentFatAmount() - fat, 3.0f);
}

}  // namespace
