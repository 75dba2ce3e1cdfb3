// Scenario: a level started by the player's first touch; its opponents hunt the fight area's food
// along navigation paths through the real physics world, eat it and ram each other.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "game/characters/PlayerCharacter.h"
#include "game/flow/LevelController.h"
#include "game/opponents/AICharacter.h"
#include "platform/Physics.h"
#include "runtime/core/RandomSource.h"
#include "runtime/input/InputFeed.h"
#include "support/FoodArena.h"

namespace {

// A 30 x 30 walled arena, walkable for the navigation mesh; the player waits outside it.
std::string Arena() {
    // The walls' inner faces are at 15 on each side, flush with the floor's edge. They hang under
    // one parent that carries the obstacle component for all four.
    std::string y = R"(  - name: NavFloor
    position: [0, -0.5, 0]
    components:
      - {type: BoxCollider, size: [30, 1, 30], layer: Ground}
      - {type: NavMeshSurface, _agentRadius: 0.6}
  - name: Walls
    components: [{type: NavMeshObstacle}]
    children:
      - {name: N, position: [0, 1, 15.5], components: [{type: BoxCollider, size: [32, 2, 1]}]}
      - {name: S, position: [0, 1, -15.5], components: [{type: BoxCollider, size: [32, 2, 1]}]}
      - {name: E, position: [15.5, 1, 0], components: [{type: BoxCollider, size: [1, 2, 32]}]}
      - {name: W, position: [-15.5, 1, 0], components: [{type: BoxCollider, size: [1, 2, 32]}]}
)";
    return y;
}

// Adds nothing to the arena fixture; the name keeps this long run apart from the single-behaviour
// tests.
class OpponentsScenario : public FoodArenaTest {};

TEST_F(OpponentsScenario, StartedByTheFirstTouchTheyHuntEatAndRamEachOther) {
    // A fixed seed makes the random choices repeatable; it is set before the build so that draws
    // made while the level loads are covered too.
    RandomSource::Seed(3);
    InputFeed::SetScreenSize(1280, 720);
    AddFoodTemplates();
    std::vector<Vec3> points;
    for (int i = 0; i < 25; ++i)
        points.push_back({static_cast<float>(i % 5) * 6 - 12, 0.5f, static_cast<float>(i / 5) * 6 - 12});
    // The 25 points form a 5 x 5 grid, 6 units apart, from -12 to 12. Point 7, for example, has
    // column 2 and row 1, so it lies at x = 0, z = -6.
    std::string objects = Arena();
    objects += FightAreaEntry(
        "Area", {0, 0, 0}, {30, 1, 30}, points,
        "        _initialFoodCount: 12\n        _minAliveFoods: 8\n        _maxAliveFoods: 14\n");
    // At x = 40 the player is well beyond the east wall, so it neither eats the area's food nor
    // rams anyone.
    objects += CharacterEntry("Player", "PlayerCharacter", {40, 0, 0});
    const char* names[] = {"A", "B", "C", "D", "E", "F"};
    for (int i = 0; i < 6; ++i) {
        // The six opponents stand 60 degrees apart on a circle of radius 10, inside the walls and
        // with equal chances at the food.
        const float a = static_cast<float>(i) * 2 * Pi / 6;
        objects += CharacterEntry(names[i], "AICharacter", {10 * std::cos(a), 0, 10 * std::sin(a)},
                                  "        _initialFat: 30\n");
    }
    Build(LevelYaml(objects, "Apple,Pear"));
    Build(JoystickAreaYaml());
    std::map<std::string, float> eaten, lost;
    std::vector<AICharacter*> opponents = FindObjectsOfType<AICharacter>();
    ASSERT_EQ(opponents.size(), 6u);
    for (AICharacter* ai : opponents) {
        Rigidbody* body = ai->GetComponent<Rigidbody>();
        body->SetMass(10);
        body->SetDrag(4);
        // The last known fat starts at 30, the same as `_initialFat` above; change both together
        // or the first difference is wrong. The shared pointer is captured by value, so the number
        // lives on in the handler after this loop pass ends.
        auto last = std::make_shared<float>(30.0f);
        const std::string name = ai->GetSceneObject().Name();
        // A rise is booked as eaten and anything else as lost. Going from 30 to 31.5 adds 1.5 to
        // eaten; falling on to 29 adds 2.5 to lost. The maps are captured by reference and keyed
        // by name, so the totals do not depend on the opponent objects.
        ai->Event_CurrentFatChange.Subscribe([&, last, name](Character*, float fat) {
            (fat > *last ? eaten[name] : lost[name]) += std::fabs(fat - *last);
            *last = fat;
        });
    }
    // A frame without any touch, to show that loading the level alone starts no opponent.
    host.Frame(0.02f);
    for (AICharacter* ai : opponents)
        EXPECT_EQ(ai->CurrentState(), AICharacter::State::Idle) << "not before the move";

    // The first touch: down, a drag, up.
    InputFeed::TouchDown(0, {640, 360});
    // Press and move are given to separate frames, so the joystick sees the touch begin before it
    // sees it drag.
    host.Frame(0.02f);
    // A drag of 40 px to the right, kept for three frames so the level has time to react before
    // the finger lifts.
    InputFeed::TouchMove(0, {680, 360});
    host.Frames(3, 0.02f);
    InputFeed::TouchUp(0);
    ASSERT_EQ(LevelController::Instance()->State(), LevelController::LevelState::Running);
    for (AICharacter* ai : opponents) EXPECT_TRUE(ai->IsAIStarted());

    int chasing = 0;
    for (int i = 0; i < 1000; ++i) {  // 20 s
        host.Frame(0.02f);
        // The opponents are looked up anew each frame instead of through the earlier list, so one
        // destroyed during the fight is not reached through an old pointer.
        for (AICharacter* ai : FindObjectsOfType<AICharacter>())
            chasing += ai->CurrentState() == AICharacter::State::ChasingFood;
    }
    float totalEaten = 0, totalLost = 0;
    for (const auto& [name, kg] : eaten) totalEaten += kg;
    for (const auto& [name, kg] : lost) totalLost += kg;
    // A name enters the map only with its first gain, so the size is the number of opponents that
    // gained fat at least once.
    EXPECT_GE(eaten.size(), 4u) << "most opponents ate";
    EXPECT_GE(totalEaten, 10.0f) << "real food, eaten through the mouths";
    EXPECT_GT(totalLost, 0.0f) << "rams between opponents: the player is out of their reach";
    // Each opponent adds at most 1 per frame, 6000 in all if the six survive, so the bound asks
    // for a little over a sixth of that.
    EXPECT_GT(chasing, 1000) << "they spent their time on paths to food";
}

}  // namespace
