// Food: who may eat it and when, what eating does, the destroy delay, wandering between the
// creation points of its area, and its size against the player's.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "game/characters/Character.h"
#include "game/characters/CharacterCollectTrigger.h"
#include "game/characters/PlayerCharacter.h"
#include "game/food/FightArea.h"
#include "game/food/Food.h"
#include "game/food/FoodPrefabList.h"
#include "game/food/LevelFoodManager.h"
#include "runtime/services/HapticsRecorder.h"
#include "runtime/services/SoundRecorder.h"
#include "support/FoodArena.h"

namespace {

// Eating is decided by physics contacts, so the tests place characters and food at fixed spots,
// run a number of steps and look at the result. StartLevel is a call of its own, which lets a test
// look at the world before the start as well.
class Eating : public FoodArenaTest {
protected:
    void SetUp() override { AddFoodTemplates(); }

    // The player and an opponent far apart, and `food` (entries) placed by the test.
    void BuildWith(const std::string& food) {
        // The player stands at x = 0 and the opponent at x = 20. Food at x = -20 and beyond
        // therefore lies under neither of them, and tests use those spots for food that must not
        // be eaten by contact.
        BuildLevel(LevelYaml(CharacterEntry("Player", "PlayerCharacter", {0, 0, 0}) +
                             CharacterEntry("Opp", "Character", {20, 0, 0}) + food));
        player = Find<PlayerCharacter>("Player");
        opp = Find<Character>("Opp");
        ASSERT_TRUE(player && opp);
    }
    // Compares addresses, so the pointer passed in must still belong to a living food.
    bool Listed(const Food* food) {
        for (const Ref<Food>& f : LevelFoodManager::Instance()->CurrentFoods())
            if (f.Get() == food) return true;
        return false;
    }

    PlayerCharacter* player = nullptr;
    Character* opp = nullptr;
};

TEST_F(Eating, BeforeTheStartOnlyTutorialFoodIsEatenAndFoodLyingThereGoesOnTheFirstStayAfter) {
    BuildWith(FoodEntry("Apple", "Normal", {0, 0, 0}) +
              FoodEntry("Pear", "Tutorial", {0, 0, 0}, "_isTutorialFood: true"));
    Food* normal = Find<Food>("Normal");
    Food* tutorial = Find<Food>("Tutorial");
    int eaten = 0;
    // Counting the event shows a second meal that IsCollected would hide, since that stays true
    // once set.
    normal->Event_FoodCollect.Subscribe([&](Food*) { ++eaten; });
    host.PhysicsFrames(20);
    EXPECT_TRUE(tutorial->IsCollected());
    EXPECT_FALSE(normal->IsCollected());
    // The Pear alone gives 2. The Apple adds 1 after the start, which makes the 3 expected below.
    EXPECT_FLOAT_EQ(player->CurrentFatAmount(), 2);
    StartLevel();
    host.PhysicsFrames(1);
    EXPECT_TRUE(normal->IsCollected()) << "the player never left it: a stay report eats it";
    EXPECT_FLOAT_EQ(player->CurrentFatAmount(), 3);
    // The player still stands on the food for ten more steps, so a repeated stay report would
    // raise the count here.
    host.PhysicsFrames(10);
    EXPECT_EQ(eaten, 1);
}

TEST_F(Eating, SpecialFoodWaitsHalfASecondOfLevelTimeUnderACharacter) {
    BuildWith(FoodEntry("Cake", "Cake", {0, 0, 0}));
    Food* cake = Find<Food>("Cake");
    host.PhysicsFrames(50);  // before the start its protection does not run down
    StartLevel();
    // A physics step is 0.02 s, so 24 steps make 0.48 s, just short of the half second. Three more
    // make 0.54 s. Had the 50 steps before the start counted, the cake would be gone by now.
    host.PhysicsFrames(24);
    EXPECT_FALSE(cake->IsCollected());
    host.PhysicsFrames(3);
    EXPECT_TRUE(cake->IsCollected());
}

TEST_F(Eating, EatingFeedsTheEaterRaisesOnceAndOnlyThePlayerHearsAMunch) {
    BuildWith(FoodEntry("Pear", "ForOpp", {20, 0, 0}) + FoodEntry("Apple", "ForPlayer", {0, 0, 0}) +
              FoodEntry("Melon", "Cleared", {-20, 0, 0}));
    auto* sounds = host.System<SoundRecorder>();
    auto* haptics = host.System<HapticsRecorder>();
    // Cleared so that the comparisons below see only what eating itself plays.
    sounds->Clear();
    haptics->Clear();
    std::vector<std::string> heard;
    for (const char* name : {"ForOpp", "ForPlayer", "Cleared"})
        Find<Food>(name)->Event_FoodCollect.Subscribe(
            [&heard](Food* f) { heard.push_back(f->GetSceneObject().Name()); });
    // The Pear's 2 becomes 2 x 2 = 4 for the opponent, while the player's Apple stays at 1. The
    // different amounts also show that each food went to the right eater.
    opp->SetFatAddCoef(2);
    StartLevel();
    host.PhysicsFrames(1);
    EXPECT_FLOAT_EQ(opp->CurrentFatAmount(), 4) << "2 kg through the eater's own coefficient";
    EXPECT_FLOAT_EQ(player->CurrentFatAmount(), 1);
    // Two foods were eaten in this step, yet one sound and one pulse are recorded: the opponent's
    // meal is silent.
    EXPECT_EQ(sounds->Played(), std::vector<std::string>{"munch"});
    EXPECT_EQ(haptics->Pulses(), std::vector<HapticKind>{HapticKind::Selection});
    Food* cleared = Find<Food>("Cleared");
    // A null eater means removal without a meal. The food counts as collected, but its subscriber
    // above is not called.
    cleared->SetIsCollected(nullptr);
    EXPECT_TRUE(cleared->IsCollected());
    host.PhysicsFrames(5);
    // Both foods are eaten in the same step and the test does not depend on which comes first, so
    // the names are sorted before comparing.
    std::sort(heard.begin(), heard.end());
    EXPECT_EQ(heard, (std::vector<std::string>{"ForOpp", "ForPlayer"})) << "a silent removal raises nothing";
}

TEST_F(Eating, TwoMouthsOnOneFoodInOneStepFeedOnlyOne) {
    // The characters stand 1.6 apart with the food midway, so both reach it in the same step.
    // BuildWith is not used here, so the player and opp members stay null and the characters are
    // looked up by name.
    BuildLevel(LevelYaml(CharacterEntry("Player", "PlayerCharacter", {-0.8f, 0, 0}) +
                         CharacterEntry("Opp", "Character", {0.8f, 0, 0}) +
                         FoodEntry("Apple", "Apple", {0, 0, 0})));
    StartLevel();
    host.PhysicsFrames(3);
    // Either character may win, so the sum is checked: 1 means one meal, 2 would mean that both
    // were fed.
    const float total =
        Find<Character>("Player")->CurrentFatAmount() + Find<Character>("Opp")->CurrentFatAmount();
    EXPECT_FLOAT_EQ(total, 1);
}

TEST_F(Eating, TheDeadTheOwnerlessAndStrangersEatNothing) {
    // Stranger has the Mouth tag and a trigger collider but no CharacterCollectTrigger. Ownerless
    // has that component too, but no character to feed. The tag alone must therefore not be
    // enough. The indentation is part of the data, because the text is appended to the level's
    // list of objects.
    const std::string stranger = R"(  - name: Stranger
    tag: Mouth
    position: [-20, 1, 0]
    components:
      - {type: Rigidbody, useGravity: false}
      - {type: SphereCollider, isTrigger: true, radius: 1}
  - name: Ownerless
    tag: Mouth
    position: [-40, 1, 0]
    components:
      - {type: Rigidbody, useGravity: false}
      - {type: SphereCollider, isTrigger: true, radius: 1}
      - {type: CharacterCollectTrigger}
)";
    BuildWith(FoodEntry("Apple", "UnderDead", {0, 0, 0}) + FoodEntry("Apple", "UnderStranger", {-20, 0, 0}) +
              FoodEntry("Apple", "UnderOwnerless", {-40, 0, 0}) + stranger);
    // The player stands on the food from the beginning, so it has to die before the level starts
    // or the first step would feed it.
    player->Die();
    StartLevel();
    host.PhysicsFrames(5);
    for (const char* name : {"UnderDead", "UnderStranger", "UnderOwnerless"})
        EXPECT_FALSE(Find<Food>(name)->IsCollected()) << name;
}

TEST_F(Eating, EatenFoodStaysListedUntilItsDelayedDestruction) {
    BuildWith(FoodEntry("Apple", "Slow", {-20, 0, 0}) +
              FoodEntry("Apple", "Quick", {-30, 0, 0}, "_destroyTime: 0"));
    // Held as Ref and not as raw pointers, because the test outlives the foods: a Ref turns false
    // once its object is destroyed.
    Ref<Food> slow = Find<Food>("Slow");
    Ref<Food> quick = Find<Food>("Quick");
    StartLevel();
    // Collected by a direct call, far from both characters, so the delay is counted from a known
    // moment and not from a contact.
    slow->CollectMe(opp);
    quick->CollectMe(opp);
    host.Frame(0.005f);
    EXPECT_TRUE(quick && Listed(quick.Get())) << "a destroy time of 0 becomes 0.01 s";
    // 0.005 + 0.006 = 0.011 s, just past the smallest delay of 0.01 s.
    host.Frame(0.006f);
    EXPECT_FALSE(quick);
    host.Frames(63, 0.02f);  // 1.271 s since eaten
    ASSERT_TRUE(slow);
    EXPECT_TRUE(Listed(slow.Get()));
    EXPECT_FALSE(slow->GetSceneObject().GetTransform().Find("Look")->GetSceneObject().ActiveSelf())
        << "its visible part is hidden at once";
    // Two more frames bring the total to 1.311 s, so the delay of a food that sets no _destroyTime
    // must end between 1.271 s and 1.311 s.
    host.Frames(2, 0.02f);
    EXPECT_FALSE(slow);
    EXPECT_EQ(LevelFoodManager::Instance()->CurrentFoods().size(), 0u);
}

TEST_F(Eating, FoodKeepsItsApparentSizeAsThePlayerGrows) {
    BuildWith(FoodEntry("Apple", "Apple", {-20, 0, 0}));
    Food* apple = Find<Food>("Apple");
    player->SetFat(20);  // scale 2
    // The player's growth from scale 1 to 2 reaches the food divided by 4.2: 1 + 0.238 = 1.238.
    EXPECT_NEAR(apple->GetTransform().LocalScale().x, 1 + 1 / 4.2f, 1e-5);
    // Going back to no fat must give exactly the first size, so the food's scale has to follow the
    // player's present size and not pile up with each change.
    player->SetFat(0);
    EXPECT_NEAR(apple->GetTransform().LocalScale().y, 1, 1e-5);
}

TEST_F(Eating, TheRegistryListsEachFoodOnceAndForgetsOnlyWhatItHolds) {
    BuildWith(FoodEntry("Apple", "A", {-20, 0, 0}) + FoodEntry("Pear", "B", {-30, 0, 0}));
    LevelFoodManager* registry = LevelFoodManager::Instance();
    Food* a = Find<Food>("A");
    Food* b = Find<Food>("B");
    ASSERT_EQ(registry->CurrentFoods().size(), 2u) << "every food registers at its creation";
    // The food is already listed from its creation, so adding it again must leave the count at 2.
    registry->AddFoodToList(a);
    EXPECT_EQ(registry->CurrentFoods().size(), 2u);
    registry->RemoveFoodFromList(b);
    // The second removal finds nothing. It must not take out A in its place, which the check of
    // the remaining entry confirms.
    registry->RemoveFoodFromList(b);
    ASSERT_EQ(registry->CurrentFoods().size(), 1u);
    EXPECT_EQ(registry->CurrentFoods()[0].Get(), a);
    DestroyImmediate(&b->GetSceneObject());  // no longer listed: its own removal changes nothing
    EXPECT_EQ(registry->CurrentFoods().size(), 1u);
}

TEST_F(Eating, AListOfOneTemplateAlwaysGivesIt) {
    BuildWith("");
    const FoodPrefabList* list = LevelFoodManager::Instance()->AllFoodPrefabsList.Get();
    // Twenty draws give a wrong random index a chance to show. With a single entry, each draw has
    // to return that one.
    for (int i = 0; i < 20; ++i) EXPECT_EQ(list->GetRandomNormalFood()->GetSceneObject().Name(), "Apple");
    EXPECT_EQ(list->GetRandomSuperFood()->GetSceneObject().Name(), "Cake");
}

// ---- wandering ------------------------------------------------------------------------------------

class Wandering : public FoodArenaTest {
protected:
    void SetUp() override { AddFoodTemplates(); }

    // One area whose 40 x 40 floor has its top at y = 0; `foods` movable foods at the origin.
    void BuildArea(const std::vector<Vec3>& points, int foods, Vec3 groundSize = {40, 1, 40}) {
        // The player is put at z = -100, outside even the 100 x 100 floor, which ends at z = -50,
        // so it cannot eat the foods under test.
        std::string objects = CharacterEntry("Player", "PlayerCharacter", {0, 0, -100});
        objects += FightAreaEntry("Area", {0, 0, 0}, groundSize, points, "        _autoActivate: false\n");
        for (int i = 0; i < foods; ++i)
            objects += FoodEntry("Apple", "Food" + std::to_string(i), {0, 0.5f, 0}, "_canMove: true");
        BuildLevel(LevelYaml(objects));
        for (int i = 0; i < foods; ++i) food.push_back(Find<Food>("Food" + std::to_string(i)));
    }
    std::vector<Food*> food;
};

TEST_F(Wandering, AFoodHeadsForAPointAheadWithinReachOnTheGround) {
    // Ahead within reach, to the side, behind, and ahead but out of reach.
    BuildArea({{0, 0, 10}, {10, 0, 0}, {0, 0, -10}, {0, 0, 35}}, 8, {100, 1, 100});
    StartLevel();
    host.PhysicsFrames(1);
    for (Food* f : food)
        EXPECT_EQ(f->NextMovePoint(), Vec3(0, -0.01f, 10)) << "at the ground's top less 0.01";
}

TEST_F(Wandering, WithNothingInReachAFoodHeadsForAnyPointOfItsArea) {
    // Both points lie on the floor but out of reach, so neither passes the first choice and the
    // fallback may take either one.
    BuildArea({{0, 0, 35}, {35, 0, 0}}, 8, {100, 1, 100});
    StartLevel();
    host.PhysicsFrames(1);
    for (Food* f : food) {
        const Vec3 target = f->NextMovePoint();
        EXPECT_TRUE(target == Vec3(0, -0.01f, 35) || target == Vec3(35, -0.01f, 0))
            << target.x << " " << target.z;
    }
}

TEST_F(Wandering, APointOffTheGroundIsRefusedAndAFoodWithNowhereToGoHeadsBackToItsStart) {
    // The floor ends at z = 2 and the point lies at z = 10.
    BuildArea({{0, 0, 10}}, 1, {4, 1, 4});  // the only point lies beyond the floor's edge
    StartLevel();
    host.PhysicsFrames(1);
    // The food was placed at height 0.5, but its start is remembered at the ground's top, 0. The
    // 0.01 taken off a creation point's height is not taken off here.
    EXPECT_EQ(food[0]->NextMovePoint(), Vec3(0, 0, 0)) << "its first position at the ground's height";
}

TEST_F(Wandering, TheHeadingTurnsGraduallyAndTheFoodMovesAlongIt) {
    BuildArea({{0, 0, 10}}, 1);
    StartLevel();
    const Vec3 before = food[0]->GetTransform().Position();
    host.PhysicsFrames(1);
    // Heading 0.06 of the way to the target (3/s x 0.02 s), at 4 units/s for 0.02 s.
    const Vec3 moved = food[0]->GetTransform().Position() - before;
    // 0.06 x 4 x 0.02 = 0.0048, times 10 / 10.0125 for the part of the direction that lies along
    // z, gives about 0.00479. The direction is normalized with the height difference still in it,
    // and the vertical part is left out of the move.
    EXPECT_NEAR(moved.z, 0.06f * 4 * 0.02f * 10 / std::sqrt(100.25f), 1e-6)
        << "towards (0, 0, 10) from height 0.5";
    EXPECT_NEAR(moved.x, 0, 1e-6);
    EXPECT_NEAR(moved.y, 0, 1e-6) << "wandering is horizontal";
    EXPECT_TRUE(Approximately(food[0]->GetTransform().Rotation(), Quat::Identity()))
        << "the food never turns";
}

TEST_F(Wandering, NothingWandersBeforeTheStartNorWhenItMayNotMove) {
    std::string objects = CharacterEntry("Player", "PlayerCharacter", {0, 0, -100});
    // The area has a point both foods could walk to, so after the start _canMove is what tells
    // them apart.
    objects += FightAreaEntry("Area", {0, 0, 0}, {40, 1, 40}, {{0, 0, 10}}, "        _autoActivate: false\n");
    objects += FoodEntry("Apple", "Still", {0, 0.5f, 0}, "_canMove: false");
    objects += FoodEntry("Apple", "Mover", {1, 0.5f, 0}, "_canMove: true");
    BuildLevel(LevelYaml(objects));
    Food* still = Find<Food>("Still");
    Food* mover = Find<Food>("Mover");
    host.PhysicsFrames(20);
    EXPECT_EQ(mover->GetTransform().Position(), Vec3(1, 0.5f, 0));
    StartLevel();
    host.PhysicsFrames(20);
    EXPECT_EQ(still->GetTransform().Position(), Vec3(0, 0.5f, 0));
    EXPECT_NE(mover->GetTransform().Position(), Vec3(1, 0.5f, 0));
}

// A food without creation points, or without an area at all, stays where it was put.
TEST_F(Wandering, WithoutPointsOrWithoutAnAreaAFoodStaysAtItsFirstPosition) {
    BuildArea({}, 1);
    StartLevel();
    host.PhysicsFrames(50);
    // With no points the target is the food's own start, straight below it, so there is no
    // horizontal direction to move in.
    EXPECT_EQ(food[0]->NextMovePoint(), Vec3(0, 0, 0));
    EXPECT_NEAR(food[0]->GetTransform().Position().x, 0, 1e-6);
    EXPECT_NEAR(food[0]->GetTransform().Position().z, 0, 1e-6);
}

TEST_F(Wandering, AFoodWithoutAnAreaKeepsItsOwnHeight) {
    BuildLevel(LevelYaml(CharacterEntry("Player", "PlayerCharacter", {0, 0, -100}) +
                         FoodEntry("Apple", "Lonely", {3, 2, 1}, "_canMove: true")));
    Food* lonely = Find<Food>("Lonely");
    StartLevel();
    host.PhysicsFrames(50);
    EXPECT_EQ(lonely->Area(), nullptr);
    // With no ground to sit on, the start keeps the height 2 given in the data, where a food
    // inside an area gets the height of its ground's top.
    EXPECT_EQ(lonely->InitialPos(), Vec3(3, 2, 1));
    EXPECT_EQ(lonely->GetTransform().Position(), Vec3(3, 2, 1));
}

TEST_F(Wandering, AFoodBelongsToTheNearestGroundAndTheFirstOfEqualOnes) {
    std::string objects = CharacterEntry("Player", "PlayerCharacter", {0, 0, -100});
    objects += FightAreaEntry("West", {-20, 0, 0}, {10, 1, 10}, {});
    objects += FightAreaEntry("East", {20, 0, 0}, {10, 1, 10}, {});
    objects += FoodEntry("Apple", "Middle", {0, 0.5f, 0});
    objects += FoodEntry("Apple", "EastSide", {12, 0.5f, 0});
    BuildLevel(LevelYaml(objects));
    // West covers x from -25 to -15 and East from 15 to 25, so Middle is 15 away from both and the
    // one listed first wins. EastSide at x = 12 is 3 from East and 27 from West.
    EXPECT_EQ(Find<Food>("Middle")->Area(), Find<FightArea>("West"));
    EXPECT_EQ(Find<Food>("EastSide")->Area(), Find<FightArea>("East"));
    EXPECT_FLOAT_EQ(Find<Food>("EastSide")->InitialPos().y, 0) << "at the top of its ground";
}

}  // namespace
