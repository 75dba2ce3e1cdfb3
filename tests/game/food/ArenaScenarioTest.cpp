// Whole moments of play on an arena built for the test, through real contacts: a ram and its
// spill, eating and replacing, the showdown, a corner bounce, and a level change mid-spill.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/arena/WallImpact.h"
#include "game/characters/Character.h"
#include "game/characters/PlayerCharacter.h"
#include "game/flow/LevelController.h"
#include "game/food/DroppedFoodHolder.h"
#include "game/food/FightArea.h"
#include "game/food/Food.h"
#include "game/food/FoodCreationPoint.h"
#include "game/food/LevelFoodManager.h"
#include "platform/Physics.h"
#include "platform/Scenes.h"
#include "support/FoodArena.h"

namespace {

// Builds small levels from text, moves characters through their rigid bodies, and steps the host
// until the wanted contact, meal or showdown has happened; then fat, food and velocities are
// checked. Loops that wait for such a moment have a step limit, so one that never comes ends in a
// failed check and not in a hang. Pieces that may be destroyed along the way are held as Ref,
// which tests false once its object is gone.
class Scenario : public FoodArenaTest {
protected:
    void SetUp() override { AddFoodTemplates(); }

    static Rigidbody& Body(Character& c) { return *c.GetSceneObject().GetComponent<Rigidbody>(); }
    // A push towards `target`, as an opponent's steering would give it.
    static void Steer(Character& c, Vec3 target, float strength) {
        // The height difference is dropped so that the push stays level. It is a force, not a
        // velocity, so callers apply it again before every physics step.
        Vec3 to = target - c.GetTransform().Position();
        to.y = 0;
        Body(c).AddForce(to.Normalized() * strength);
    }
    // Collected food can stay in the scene for a while before it is destroyed, so it has to be
    // filtered out here.
    static std::vector<Food*> LooseFood() {
        std::vector<Food*> found;
        for (Food* f : FindObjectsOfType<Food>())
            if (!f->IsCollected()) found.push_back(f);
        return found;
    }
    static std::string Wall(std::string_view name, Vec3 at, Vec3 size) {
        std::string y = "  - name: " + std::string(name) + "\n    position: " + Text(at) + "\n";
        // The raw string below continues this components list, so its leading spaces must match
        // the indentation used here.
        y += "    components:\n      - {type: BoxCollider, layer: Wall, size: " + Text(size) + "}\n";
        y += R"(      - {type: MeshRenderer, materials: []}
      - {type: ObjectCollision, _validTags: [Player, Opponent]}
      - {type: Wall, _objectCollision: ., _meshRenderer: ., _doWallBounce: true}
      - {type: WallImpact}
)";
        return y;
    }
};

TEST_F(Scenario, ARamThrowsTheLighterBackAndItsSpillLandsBecomesEdibleAndIsEaten) {
    // The area has no creation points and is not activated, and the player stands 40 away, so the
    // only food in play is the spill.
    BuildLevel(
        LevelYaml(CharacterEntry("Player", "PlayerCharacter", {0, 0, -40}) +
                  CharacterEntry("Heavy", "Character", {-3, 0, 0}, "        _initialFat: 60\n") +
                  CharacterEntry("Light", "Character", {3, 0, 0}, "        _initialFat: 45\n") +
                  CharacterEntry("Eater", "Character", {0, 0, 12}) +
                  FightAreaEntry("Area", {0, 0, 0}, {400, 1, 400}, {}, "        _autoActivate: false\n")));
    Character& heavy = *Find<Character>("Heavy");
    Character& light = *Find<Character>("Light");
    Character& eater = *Find<Character>("Eater");
    StartLevel();
    int steps = 0;
    while (!light.IsPushed() && steps++ < 200) {
        Steer(heavy, light.GetTransform().Position(), 20);
        Steer(light, heavy.GetTransform().Position(), 20);
        host.PhysicsFrames(1);
    }
    ASSERT_TRUE(light.IsPushed()) << "they met";
    // 15 kg apart: 32 kg lost, once, although both characters heard of the contact.
    EXPECT_FLOAT_EQ(light.CurrentFatAmount(), 45 - 32);
    EXPECT_FLOAT_EQ(heavy.CurrentFatAmount(), 60);
    EXPECT_GT(Body(light).Velocity().x, 100) << "thrown back, away from the heavy one";
    const std::vector<DroppedFoodHolder*> carriers = FindObjectsOfType<DroppedFoodHolder>();
    ASSERT_EQ(carriers.size(), 15u) << "15 kg of apples";
    // Ref and not plain pointers: a piece may be destroyed after it is eaten, while the loops
    // below still ask about it.
    std::vector<Ref<Food>> spill;
    for (const DroppedFoodHolder* c : carriers) spill.emplace_back(c->CarriedFood());

    // These 25 steps of 0.02 s end before the 0.6 s at which a piece becomes edible, so none may
    // be collected yet; the 6 steps further down make it 31, or 0.62 s.
    host.PhysicsFrames(25);  // half a second in the air and on the ground
    for (const Ref<Food>& f : spill) {
        EXPECT_NEAR(f->GetTransform().Position().y, 0.3f, 0.05f) << "landed";
        EXPECT_FALSE(f->IsCollected());
    }
    // The eater walks over the pieces one by one once they are edible.
    host.PhysicsFrames(6);
    for (const Ref<Food>& f : spill) {
        // The Ref is tested before it is used, because the piece can vanish between two steps.
        for (int s = 0; s < 300 && f && !f->IsCollected(); ++s) {
            Vec3 to = f->GetTransform().Position() - eater.GetTransform().Position();
            to.y = 0;
            // The speed is 8 until the piece is within 0.16, the way covered in one step; from
            // there it is just enough to arrive. At 0.1 it is 0.1 / 0.02 = 5. A fixed 8 would
            // overshoot and swing about the piece.
            Body(eater).SetVelocity(to.Normalized() * std::min(8.0f, to.Length() / 0.02f));
            host.PhysicsFrames(1);
        }
        EXPECT_TRUE(!f || f->IsCollected()) << "every piece is eaten";
    }
    // Whoever passed over a piece got it (the heavy one may have met some on its way back).
    EXPECT_GT(eater.CurrentFatAmount(), 5);
    // The total is the heavy one's 60, the 13 left to the light one and 15 eaten pieces of 1 kg,
    // whoever ate them. The other 17 of the 32 kg lost never became food.
    EXPECT_FLOAT_EQ(eater.CurrentFatAmount() + heavy.CurrentFatAmount() + light.CurrentFatAmount(),
                    60 + 13 + 15);
}

TEST_F(Scenario, AWalkerEatsAFoodOnceAndTheAreaReplacesItWithinItsPause) {
    // Five foods on five points leave no point free, so a replacement can only appear where one
    // was eaten. The walker's path along x meets the first point alone; the others lie at z 20.
    BuildLevel(
        LevelYaml(CharacterEntry("Player", "PlayerCharacter", {0, 0, -40}) +
                  CharacterEntry("Walker", "Character", {-6, 0, 0}, "", 0.6f) +
                  FightAreaEntry("Area", {0, 0, 0}, {60, 1, 60},
                                 {{0, 0, 0}, {0, 0, 20}, {10, 0, 20}, {20, 0, 20}, {-20, 0, 20}},
                                 "        _initialFoodCount: 5\n        _minDelayBetweenCreations: 0.5\n"
                                 "        _maxDelayBetweenCreations: 0.7\n")));
    Character& walker = *Find<Character>("Walker");
    FightArea& area = *Find<FightArea>("Area");
    FoodCreationPoint& point = *area.Points()[0];
    Food* first = point.CurrentFood();
    ASSERT_NE(first, nullptr);
    int collections = 0;
    // Counts the event itself, so a second collection of the same food would show even if its fat
    // were added once.
    first->Event_FoodCollect.Subscribe([&](Food*) { ++collections; });
    StartLevel();
    int step = 0;
    for (; step < 100 && !first->IsCollected(); ++step) {
        Body(walker).SetVelocity({15, 0, 0});
        host.PhysicsFrames(1);
    }
    ASSERT_TRUE(first->IsCollected());
    EXPECT_EQ(area.CurrentNumOfFoods(), 4);
    // Ten steps at 15 carry the walker about 3 past the point. If it stayed, it could eat the
    // replacement too, and the fat of 1 and the count of 5 below would fail.
    for (int s = 0; s < 10; ++s) {
        Body(walker).SetVelocity({15, 0, 0});  // on and away
        host.PhysicsFrames(1);
    }
    // With 5 or fewer foods alive the pause is the shortest one, 0.5 s. The 10 + 17 steps make
    // 0.54 s, so a whole pause fits in, however far the running one had got when the food was
    // eaten.
    host.PhysicsFrames(17);  // 0.54 s since it was eaten
    EXPECT_EQ(collections, 1);
    EXPECT_FLOAT_EQ(walker.CurrentFatAmount(), 1);
    ASSERT_NE(point.CurrentFood(), nullptr) << "replaced on the freed point";
    EXPECT_NE(point.CurrentFood(), first);
    EXPECT_EQ(area.CurrentNumOfFoods(), 5);
}

TEST_F(Scenario, TheShowdownClearsNormalFoodAndLaysSuperFoodOverTheFollowingFrames) {
    std::vector<Vec3> points;
    for (int i = 0; i < 40; ++i) points.push_back({-20 + static_cast<float>(i), 0, 10});
    // Starting at the maximum of 10 keeps the normal stream still, and a super food period of 100
    // s lies far beyond the test, so the special food counted below comes from the burst.
    BuildLevel(LevelYaml(
        CharacterEntry("Player", "PlayerCharacter", {0, 0, -20}) +
            FightAreaEntry("Area", {0, 0, 0}, {60, 1, 60}, points,
                           "        _initialFoodCount: 10\n        _maxAliveFoods: 10\n"
                           "        _showDownInitialFoodCount: 5\n        _superFoodCreationTimeMin: 100\n"
                           "        _superFoodCreationTimeMax: 100\n"),
        "Apple", "        _levelTime: 11\n"));
    std::vector<Ref<Food>> normal;
    for (Food* f : LooseFood()) normal.emplace_back(f);
    ASSERT_EQ(normal.size(), 10u);
    StartLevel();
    // One second has to pass on the clock, about 50 frames of 0.02 s; the limit of 100 leaves
    // room.
    int frames = 0;
    while (!LevelController::Instance()->IsShowDownActive() && frames++ < 100) host.Frame(0.02f);
    ASSERT_TRUE(LevelController::Instance()->IsShowDownActive()) << "10 s left on an 11 s clock";
    for (const Ref<Food>& f : normal) EXPECT_TRUE(f->IsCollected());
    std::vector<int> superFood;
    for (int i = 0; i < 12; ++i) {  // one burst food every 0.03 s: every second frame
        host.Frame(0.02f);
        int n = 0;
        for (const Food* f : LooseFood()) n += f->IsSpecialFood() ? 1 : 0;
        superFood.push_back(n);
    }
    EXPECT_EQ(superFood.front() <= 1, true) << "not all at once";
    // At one food every second frame the fifth is there by frame 10, so 12 frames hold the whole
    // burst.
    EXPECT_EQ(superFood.back(), 5);
    for (size_t i = 1; i < superFood.size(); ++i) EXPECT_LE(superFood[i] - superFood[i - 1], 1);
}

TEST_F(Scenario, ACornerHitFlashesBothWallsButBouncesOnceAGuardPeriod) {
    // The walls' inner faces lie at x 12 and z 12. The runner starts at 8 and 8 and moves equally
    // along both axes, so it meets both walls together.
    BuildLevel(
        LevelYaml(CharacterEntry("Player", "PlayerCharacter", {0, 0, -40}) +
                  CharacterEntry("Runner", "Character", {8, 0, 8}) + Wall("East", {12.5f, 1, 0}, {1, 4, 40}) +
                  Wall("North", {0, 1, 12.5f}, {40, 4, 1}) +
                  FightAreaEntry("Area", {0, 0, 0}, {60, 1, 60}, {}, "        _autoActivate: false\n")));
    Character& runner = *Find<Character>("Runner");
    int step = 0;
    for (; step < 100 && !runner.IsPushed(); ++step) {
        Body(runner).SetVelocity({10, 0, 10});
        host.PhysicsFrames(1);
    }
    ASSERT_TRUE(runner.IsPushed()) << "it reached the corner";
    EXPECT_GT(Find<WallImpact>("East")->HitTime(), 0);
    EXPECT_GT(Find<WallImpact>("North")->HitTime(), 0);
    // Two bounces from the two walls would cancel each other out; one sends it back hard.
    EXPECT_GT(Body(runner).Velocity().Length(), 60);
    EXPECT_TRUE(runner.IsOnReflectDelay() || Body(runner).Velocity().Length() > 60);
}

// The level scene goes while pieces are still in the air: nothing of the spill survives it.
TEST_F(Scenario, ALevelChangeWithFoodInFlightLeavesNoFoodAndNoCarrier) {
    const std::string yaml = LevelYaml(CharacterEntry("Player", "PlayerCharacter", {0, 0, -20}) +
                                       FightAreaEntry("Area", {0, 0, 0}, {60, 1, 60}, {{5, 0, 5}}));
    // The scene is built by this callback when index 7 is loaded. It holds yaml by reference, so
    // yaml must outlive the load.
    host.Scenes().Register(7, "FoodArena", [&](Scene& scene) {
        std::vector<LoadError> errors;
        EXPECT_TRUE(loader.BuildSceneFromText(yaml, "FoodArena.yaml", scene, errors)) << ListErrors(errors);
    });
    SceneManager::LoadSceneAdditive(7);
    Scene* level = SceneManager::GetSceneByIndex(7);
    ASSERT_NE(level, nullptr);
    SceneManager::SetActiveScene(level);
    host.Frame(0.02f);
    // 6 kg in apples of 1 kg gives six carriers. Three steps, 0.06 s, are far too short for a
    // piece to become edible, so all six still carry their food when the level goes.
    LevelFoodManager::Instance()->CreateDroppedFoodsForDamage({0, 1, 0}, {300, 0, 0}, 6, false);
    host.PhysicsFrames(3);
    ASSERT_EQ(FindObjectsOfType<DroppedFoodHolder>().size(), 6u);
    // The default scene takes over first, so the level is no longer the active scene when it is
    // unloaded.
    SceneManager::SetActiveScene(host.World().DefaultScene());
    SceneManager::UnloadSceneAsync(7);
    host.Frames(5, 0.02f);
    EXPECT_TRUE(FindObjectsOfType<DroppedFoodHolder>(true).empty());
    EXPECT_TRUE(FindObjectsOfType<Food>(true).empty());
    // 12 s outlast the 10 s after which even a carrier that never lands goes, so a piece released
    // late by a leftover carrier would be found here.
    host.Frames(600, 0.02f);  // past every carrier's own end
    EXPECT_TRUE(FindObjectsOfType<Food>(true).empty());
}

}  // namespace
