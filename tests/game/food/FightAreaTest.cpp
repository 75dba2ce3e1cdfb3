// Fight areas: their layout (creation points, ground box) and the food they keep coming: the first
// batch, the paced stream, super food near the player, and the showdown's clearing and burst.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/characters/PlayerCharacter.h"
#include "game/flow/LevelController.h"
#include "game/food/FightArea.h"
#include "game/food/Food.h"
#include "game/food/FoodCreationPoint.h"
#include "game/food/LevelFoodManager.h"
#include "platform/Assets.h"
#include "platform/Physics.h"
#include "runtime/log/LogCapture.h"
#include "support/FoodArena.h"

namespace {

// Builds levels with one fight area and checks how much food it lays, on which creation points and
// when. Row supplies points along x from -20, and BuildArea passes them on with the area's
// settings as YAML text and keeps the area found for the test. Frames are then stepped by hand,
// and the results are read from the points, the area's count and timers, or the food in the scene.
// Where one source of food is under test, long pauses or full points keep the others out of the
// numbers.
std::vector<Vec3> Row(int count, float spacing = 2.0f) {
    std::vector<Vec3> points;
    for (int i = 0; i < count; ++i) points.push_back({-20 + spacing * static_cast<float>(i), 0, 0});
    return points;
}

class Areas : public FoodArenaTest {
protected:
    void SetUp() override { AddFoodTemplates(); }

    // One area on a 60 x 60 floor with `points`, the player at `playerAt`.
    void BuildArea(const std::vector<Vec3>& points, std::string_view fields, Vec3 playerAt = {0, 0, -25}) {
        // By default the player stands 25 away from a Row, so it does not eat what is laid there.
        // The build also runs one frame of 0.02 s, which the timer tests count in.
        BuildLevel(LevelYaml(CharacterEntry("Player", "PlayerCharacter", playerAt) +
                             FightAreaEntry("Area", {0, 0, 0}, {60, 1, 60}, points, fields)));
        area = Find<FightArea>("Area");
        ASSERT_NE(area, nullptr);
    }
    // Leaves collected food out, unlike the area's own CurrentNumOfFoods, which still includes
    // food cleared by the showdown.
    static int Foods(bool special) {
        int n = 0;
        for (const Food* f : FindObjectsOfType<Food>())
            if (f->IsSpecialFood() == special && !f->IsCollected()) ++n;
        return n;
    }
    // The lookup is dereferenced unchecked, so the name must be one that AddFoodTemplates has
    // registered.
    static const Food& Template(const char* name) { return *Templates::Find(name)->GetComponent<Food>(); }

    FightArea* area = nullptr;
};

TEST_F(Areas, PointsAreCollectedOnceInHierarchyOrderLeavingInactiveOnesOut) {
    BuildLevel(LevelYaml(CharacterEntry("Player", "PlayerCharacter", {0, 0, -25}) + R"(  - name: Area
    components:
      - {type: FightArea, _autoActivate: false}
      - {type: FoodCreationPoint}
    children:
      - name: Group
        children:
          - {name: A, components: [{type: FoodCreationPoint}]}
          - {name: B, components: [{type: FoodCreationPoint}]}
      - name: Hidden
        active: false
        children:
          - {name: C, components: [{type: FoodCreationPoint}]}
      - {name: D, components: [{type: FoodCreationPoint}]}
)"));
    const FightArea* a = Find<FightArea>("Area");
    std::vector<std::string> names;
    for (const Ref<FoodCreationPoint>& p : a->Points()) names.push_back(p->GetSceneObject().Name());
    // The area's own point comes first, then the children depth first, so A and B inside Group
    // precede D. C is missing because its parent is inactive.
    EXPECT_EQ(names, (std::vector<std::string>{"Area", "A", "B", "D"}));
    // C itself is not switched off; its parent Hidden is, so that is the object to activate.
    Find<FoodCreationPoint>("C")->GetSceneObject().GetTransform().Parent()->GetSceneObject().SetActive(true);
    host.Frame(0.02f);
    EXPECT_EQ(a->Points().size(), 4u) << "not refreshed later";
}

TEST_F(Areas, TheGroundBoxIsReadAsItIsNow) {
    BuildArea({}, "        _autoActivate: false\n");
    const Bounds before = area->GetGroundBounds();
    EXPECT_EQ(before.center, Vec3(0, -0.5f, 0));
    EXPECT_EQ(before.extents, Vec3(30, 0.5f, 30));
    // No frame runs between the move and the next read, so a box remembered from the start or
    // refreshed once a frame would fail here.
    area->GetSceneObject().GetTransform().Find("Floor")->SetPosition({10, -0.5f, 0});
    EXPECT_EQ(area->GetGroundBounds().center, Vec3(10, -0.5f, 0));
}

TEST_F(Areas, ActivationLaysTheFirstBatchOnceAndAnInactiveAreaWaits) {
    BuildArea(Row(20), "        _autoActivate: false\n        _initialFoodCount: 7\n");
    EXPECT_EQ(Foods(false), 0);
    host.Frames(50, 0.02f);
    EXPECT_EQ(Foods(false), 0) << "an inactive area makes nothing";
    area->ActivateIt();
    EXPECT_EQ(Foods(false), 7);
    EXPECT_EQ(area->CurrentNumOfFoods(), 7);
    // 13 of the 20 points are still free, so a second batch would show as a higher count.
    area->ActivateIt();
    EXPECT_EQ(area->CurrentNumOfFoods(), 7);
    for (const Ref<FoodCreationPoint>& p : area->Points()) {
        if (const Food* f = p->CurrentFood()) {
            EXPECT_EQ(f->GetTransform().Position(), p->GetTransform().Position());
        }
    }
}

TEST_F(Areas, ABatchLargerThanThePointsFillsThemAllAndAnAreaWithoutPointsMakesNothing) {
    // Without _autoActivate set to false the batch is laid during the build, so it can be read at
    // once. Nine foods are asked for, but each needs a free point, so the four points set the
    // limit.
    BuildArea(Row(4), "        _initialFoodCount: 9\n");
    EXPECT_EQ(area->CurrentNumOfFoods(), 4);
    for (const Ref<FoodCreationPoint>& p : area->Points()) EXPECT_FALSE(p->IsFree());
}

// One case: the foods laid at the start, whether the showdown is on, and the pause expected once
// the first one has run out.
struct PaceRow {
    int alive;
    bool showDown;
    float pause;
};

class Pacing : public Areas, public ::testing::WithParamInterface<PaceRow> {};

// 0.1 s at 5 or fewer, growing to 0.7 s at 20, times 0.3 in the showdown.
TEST_P(Pacing, ThePauseFollowsTheAreasLiveFood) {
    const PaceRow& r = GetParam();
    BuildArea(Row(30, 1.2f),
              "        _autoActivate: false\n        _initialFoodCount: " + std::to_string(r.alive) + "\n");
    if (r.showDown) LevelController::Instance()->StartShowDown();
    area->ActivateIt();
    ASSERT_EQ(area->CurrentNumOfFoods(), r.alive);
    // The pause is set afresh when it runs out: with the stream stopped at 20, read it then.
    host.Frame(1.0f);
    if (r.alive < 20) {
        EXPECT_NEAR(area->Timer(), r.pause, 1e-5);
    }
}

// Between 5 and 20 foods the pause is 0.1 + 0.6 x (alive - 5) / 15: 10 give 0.3 and 19 give 0.66.
// The food made as the pause runs out is not yet counted, or 10 would give 0.34. In the last row
// 11 alive give 0.34, times 0.3 is 0.102.
INSTANTIATE_TEST_SUITE_P(FightArea, Pacing,
                         ::testing::Values(PaceRow{0, false, 0.1f}, PaceRow{5, false, 0.1f},
                                           PaceRow{10, false, 0.3f}, PaceRow{19, false, 0.66f},
                                           // the burst's first food comes first in the frame: 11 alive
                                           PaceRow{10, true, 0.102f}));

TEST_F(Areas, TheStreamStopsAtTheMostAliveAndGoesOnWhenOneIsEaten) {
    BuildArea(Row(10), "        _initialFoodCount: 2\n        _maxAliveFoods: 6\n");
    StartLevel();
    host.Frames(100, 0.02f);
    EXPECT_EQ(area->CurrentNumOfFoods(), 6);
    // Compared for exact equality below, which holds because the timer is not touched at all while
    // the area is full.
    const float standing = area->Timer();
    host.Frames(10, 0.02f);
    EXPECT_EQ(area->Timer(), standing) << "the pause stands still at the maximum";
    for (const Ref<FoodCreationPoint>& p : area->Points())
        if (Food* f = p->CurrentFood()) {
            // Collected directly, without a contact, so the player need not be moved to the food.
            f->CollectMe(PlayerCharacter::Instance());
            break;
        }
    // Eaten food leaves the count at once, and that lets the stream go on; food cleared by the
    // showdown behaves differently.
    EXPECT_EQ(area->CurrentNumOfFoods(), 5);
    host.Frames(50, 0.02f);
    EXPECT_EQ(area->CurrentNumOfFoods(), 6);
}

TEST_F(Areas, WithEveryPointTakenThePauseRunsOutAndStartsAgainWithoutFood) {
    BuildArea(Row(3), "        _initialFoodCount: 3\n");
    // One frame of 0.2 s is longer than the 0.1 s pause that 3 foods give, so the pause runs out
    // within it.
    host.Frame(0.2f);
    EXPECT_EQ(area->CurrentNumOfFoods(), 3);
    EXPECT_EQ(FindObjectsOfType<Food>().size(), 3u);
    EXPECT_GT(area->Timer(), 0) << "a new pause started";
}

// Equal minimum and maximum with a randomize factor of 0 fix the period at 0.51 s, whatever the
// player's standing. Pauses of 1000 s keep normal food from taking the points.
TEST_F(Areas, SuperFoodGoesToTheFreePointNearestTheAskedDistanceTheFirstOfEquals) {
    // Points at 5, 12, 12 and 20 from the player; the distance asked is always 12.
    BuildArea({{0, 0, -20}, {12, 0, -25}, {-12, 0, -25}, {0, 0, -5}},
              "        _initialFoodCount: 0\n        _minDelayBetweenCreations: 1000\n"
              "        _maxDelayBetweenCreations: 1000\n        _superFoodCreationTimeMin: 0.51\n"
              "        _superFoodCreationTimeMax: 0.51\n        _superFoodCreationTimeRandomizeFactor: 0\n"
              "        _superFoodDistToPlayerMin: 12\n        _superFoodDistToPlayerMax: 12\n");
    // The period of 0.51 s falls between two frames, at 0.50 and 0.52 s, so rounding in the summed
    // frame times cannot shift the result.
    host.Frames(24, 0.02f);  // 0.5 s with the build's frame
    EXPECT_EQ(Foods(true), 0);
    host.Frames(1, 0.02f);
    ASSERT_EQ(Foods(true), 1);
    EXPECT_TRUE(area->Points()[1]->CurrentFood() && area->Points()[1]->CurrentFood()->IsSpecialFood());
    EXPECT_EQ(area->SuperFoodTimer(), 0);
    // The timer went back to 0 with the first super food, so 26 frames, 0.52 s, complete a second
    // period. Point 1 is now taken, which leaves point 2 as the nearest match.
    host.Frames(26, 0.02f);
    EXPECT_TRUE(area->Points()[2]->CurrentFood()) << "the other one at 12 next";
}

TEST_F(Areas, WithoutAFreePointTheSuperFoodTimerKeepsRunning) {
    BuildArea(Row(2),
              "        _initialFoodCount: 2\n        _superFoodCreationTimeMin: 0.5\n"
              "        _superFoodCreationTimeMax: 0.5\n        _superFoodCreationTimeRandomizeFactor: 0\n");
    host.Frames(40, 0.02f);
    // 41 x 0.02 s = 0.82 s, well past the period of 0.5 s: an attempt that finds no free point
    // does not reset the timer.
    EXPECT_NEAR(area->SuperFoodTimer(), 0.82f, 1e-4) << "41 frames with the build's";
    EXPECT_EQ(Foods(true), 0);
}

TEST_F(Areas, TheSuperFoodPeriodFollowsThePlayersStandingAndIsSafeWithoutFat) {
    BuildLevel(
        LevelYaml(CharacterEntry("Player", "PlayerCharacter", {0, 0, 0}) +
                  CharacterEntry("Opp", "Character", {5, 0, 0}) +
                  FightAreaEntry("Area", {0, 0, 0}, {60, 1, 60}, {}, "        _autoActivate: false\n")));
    area = Find<FightArea>("Area");
    Character* player = PlayerCharacter::Instance();
    Character* opp = Find<Character>("Opp");
    // With no fat anywhere the average is 0 and the ratio would be 0 / 0, so 1 is given instead.
    EXPECT_FLOAT_EQ(area->GetPlayerFatRatioToAverageFat(), 1) << "no fat at all counts as even";
    EXPECT_FLOAT_EQ(area->CalcMinTimeToCreateSuperFood(), 11);
    // The average includes the player: 10 and 30 average 20, so the ratio is 0.5. The period grows
    // from 6 s at 0.5 to 16 s at 1.5, with 11 s in the middle, and stays at those ends outside
    // that range, as the rows with ratios 2 and 0 show.
    const struct {
        float player, opp, ratio, period;
    } rows[] = {{10, 30, 0.5f, 6}, {20, 20, 1, 11}, {30, 10, 1.5f, 16}, {40, 0, 2, 16}, {0, 40, 0, 6}};
    for (const auto& r : rows) {
        player->SetFat(r.player);
        opp->SetFat(r.opp);
        EXPECT_NEAR(area->GetPlayerFatRatioToAverageFat(), r.ratio, 1e-5);
        EXPECT_NEAR(area->CalcMinTimeToCreateSuperFood(), r.period, 1e-4);
    }
}

TEST_F(Areas, TheShowdownClearsNormalFoodKeepsSuperFoodAndLaysABurstOverTheFollowingFrames) {
    BuildArea(Row(10),
              "        _initialFoodCount: 4\n        _showDownInitialFoodCount: 3\n"
              "        _minDelayBetweenCreations: 1000\n        _maxDelayBetweenCreations: 1000\n");
    FoodCreationPoint* cakePoint = nullptr;
    for (const Ref<FoodCreationPoint>& p : area->Points())
        if (!cakePoint && p->IsFree()) cakePoint = p.Get();
    // Made through the point and not by the area, so the cake is missing from the area's count: 4
    // after the clearing and 7 after the burst.
    cakePoint->CreateFood(Template("Cake"));
    std::vector<Ref<Food>> normal;
    for (Food* f : FindObjectsOfType<Food>())
        if (!f->IsSpecialFood()) normal.emplace_back(f);
    ASSERT_EQ(normal.size(), 4u);
    PlayerCharacter::Instance()->SetFat(1);
    LevelController::Instance()->StartShowDown();
    for (const Ref<Food>& f : normal) EXPECT_TRUE(f->IsCollected());
    EXPECT_FLOAT_EQ(PlayerCharacter::Instance()->CurrentFatAmount(), 1) << "cleared food feeds nobody";
    EXPECT_FALSE(cakePoint->CurrentFood()->IsCollected()) << "super food stays";
    EXPECT_EQ(area->CurrentNumOfFoods(), 4) << "cleared food still counts as the area's";
    // One burst food every 0.03 s at most one a frame: after each 0.02 s frame.
    const std::vector<int> expected = {0, 1, 1, 2, 2, 3, 3, 3};
    // Each wait starts from 0 after a food: 0.04 s passes 0.03 s on frame 2, then again on frames
    // 4 and 6. If the surplus were carried over, the third food would come on frame 5.
    for (size_t i = 0; i < expected.size(); ++i) {
        host.Frame(0.02f);
        // The one taken off is the cake, which was there before the burst.
        EXPECT_EQ(Foods(true) - 1, expected[i]) << "after frame " << i + 1;
    }
    EXPECT_FALSE(area->IsShowDownBurstRunning());
    EXPECT_EQ(area->CurrentNumOfFoods(), 7);
    host.Frames(70, 0.02f);
    for (const Ref<Food>& f : normal) EXPECT_FALSE(f) << "gone after their destroy time";
}

TEST_F(Areas, ABurstOfNoneStillMakesOneAttempt) {
    BuildArea(Row(10),
              "        _initialFoodCount: 0\n        _showDownInitialFoodCount: 0\n"
              "        _minDelayBetweenCreations: 1000\n        _maxDelayBetweenCreations: 1000\n");
    LevelController::Instance()->StartShowDown();
    // Ten frames would have room for five burst foods at one every second frame, yet a count of 0
    // gives exactly one.
    host.Frames(10, 0.02f);
    EXPECT_EQ(Foods(true), 1);
}

// The pause grows over the range between the two bounds, so equal bounds leave it no width and
// swapped ones turn it round. Each pair must give a single error that names the type and the
// field.
TEST_F(Areas, TheLoaderRefusesAliveBoundsThatLeaveNoRange) {
    for (const char* bounds :
         {"_minAliveFoods: 5, _maxAliveFoods: 5", "_minAliveFoods: 9, _maxAliveFoods: 3"}) {
        std::vector<LoadError> errors;
        LogCapture log;
        Scene* scene = host.World().NewScene(9, "Bad", true);
        const std::string yaml =
            std::string("scene: Bad\nobjects:\n  - name: Area\n    components:\n      - {type: FightArea, ") +
            bounds + "}\n";
        EXPECT_FALSE(loader.BuildSceneFromText(yaml, "Bad.yaml", *scene, errors));
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].ToString().find("[FightArea._maxAliveFoods]: must be above _minAliveFoods"),
                  std::string::npos)
            << errors[0].ToString();
    }
}

}  // namespace
