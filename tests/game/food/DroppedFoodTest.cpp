// Dropped food: lost fat turned into pieces of normal food thrown on heavy carriers, edible after
// a moment in the air, left in the level when the carrier goes.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "game/characters/PlayerCharacter.h"
#include "game/food/DroppedFoodHolder.h"
#include "game/food/Food.h"
#include "game/food/LevelFoodManager.h"
#include "platform/Physics.h"
#include "platform/World.h"
#include "runtime/log/LogCapture.h"
#include "support/FoodArena.h"

namespace {

class Dropping : public FoodArenaTest {
protected:
    void SetUp() override { AddFoodTemplates(); }

    void BuildWith(std::string_view normalFood, std::string_view extra = "") {
        BuildLevel(LevelYaml(CharacterEntry("Player", "PlayerCharacter", {0, 0, -50}) + std::string(extra),
                             normalFood));
        manager = LevelFoodManager::Instance();
        ASSERT_NE(manager, nullptr);
    }
    static std::vector<DroppedFoodHolder*> Carriers() { return FindObjectsOfType<DroppedFoodHolder>(); }
    static void ClearCarriers() {
        for (DroppedFoodHolder* c : Carriers()) DestroyImmediate(&c->GetSceneObject());
    }
    static Vec3 VelocityOf(const DroppedFoodHolder* c) {
        return c->GetSceneObject().GetComponent<Rigidbody>()->Velocity();
    }

    LevelFoodManager* manager = nullptr;
};

TEST_F(Dropping, NoDamageDropsNothing) {
    BuildWith("Apple");
    for (const float damage : {0.0f, -3.0f, std::numeric_limits<float>::quiet_NaN()})
        manager->CreateDroppedFoodsForDamage({}, {1, 0, 0}, damage, false);
    EXPECT_TRUE(Carriers().empty());
}

TEST_F(Dropping, ADamageBelowEveryTemplateDropsOneRandomPiece) {
    BuildWith("Pear,Melon");
    manager->CreateDroppedFoodsForDamage({}, {1, 0, 0}, 1.5f, false);
    ASSERT_EQ(Carriers().size(), 1u);
    EXPECT_GE(Carriers()[0]->CarriedFood()->Fat(), 2);
}

// With 1, 2 and 3 kg templates and 2.5 kg to drop: every piece fits what remains while 1 kg or
// more remains; the last one is any of the three.
TEST_F(Dropping, EveryPieceFitsWhatRemainsUntilLessThanTheLightestIsLeft) {
    BuildWith("Apple,Pear,Melon");
    std::vector<float> totals;
    for (int round = 0; round < 40; ++round) {
        ClearCarriers();
        manager->CreateDroppedFoodsForDamage({}, {1, 0, 0}, 2.5f, false);
        float remaining = 2.5f, total = 0;
        for (const DroppedFoodHolder* carrier : Carriers()) {
            ASSERT_GT(remaining, 0) << "no piece after the amount is covered";
            const float fat = carrier->CarriedFood()->Fat();
            if (remaining >= 1) {
                EXPECT_LE(fat, remaining);
            }
            remaining -= fat;
            total += fat;
        }
        EXPECT_LE(remaining, 0);
        totals.push_back(total);
    }
    for (const float total : totals) EXPECT_TRUE(total == 3 || total == 4 || total == 5) << total;
}

TEST_F(Dropping, ThePiecesAreNormalFoodThrownUpwardsMostlyAlongThePush) {
    BuildWith("Apple");
    const struct {
        Vec3 force;
        float xMin, xMax, zMin, zMax, strength;
    } rows[] = {
        // strength = |force| x 0.13 + 125; x spread 0.1..2, z spread 0.6..0.9, lift 0.7..1.3
        {{0, 0, 0}, 0, 0, 0, 0, 125},
        {{100, 0, 0}, 0.1f, 2, 0, 0, 138},
        {{0, 0, -100}, 0, 0, -0.9f, -0.6f, 138},
    };
    const float dt = 0.02f, fall = 8 * 9.81f;  // gravity and seven times more on the carrier
    const float drag = 1 + 2 * dt;             // the carrier template's drag of 2
    for (const auto& r : rows) {
        ClearCarriers();
        manager->CreateDroppedFoodsForDamage({0, 3, 0}, r.force, 4, false);
        host.PhysicsFrames(1);
        ASSERT_EQ(Carriers().size(), 4u);
        for (const DroppedFoodHolder* carrier : Carriers()) {
            SCOPED_TRACE(r.force.x + r.force.z);
            EXPECT_FALSE(carrier->CarriedFood()->IsSpecialFood());
            // An ordinary force over one step: velocity = force x step / mass.
            const Vec3 v = VelocityOf(carrier) * (drag / (r.strength * dt));
            EXPECT_GE(v.x, r.xMin - 1e-4f);
            EXPECT_LE(v.x, r.xMax + 1e-4f);
            EXPECT_GE(v.z, r.zMin - 1e-4f);
            EXPECT_LE(v.z, r.zMax + 1e-4f);
            const float lift = (VelocityOf(carrier).y * drag + fall * dt) / (r.strength * dt);
            EXPECT_GE(lift, 0.7f - 1e-3f);
            EXPECT_LE(lift, 1.3f + 1e-3f);
        }
    }
}

// Templates without fat are refused, so a spill always ends; a spill never makes more than 15
// pieces, and without templates it makes none and says so.
TEST_F(Dropping, TheLoaderRefusesFoodWithoutFat) {
    for (const char* fat : {"0", "-1"}) {
        std::vector<LoadError> errors;
        LogCapture log;
        const std::string yaml =
            "template: Air\nobject:\n  components:\n    - type: Food\n      _fat: " + std::string(fat) + "\n";
        EXPECT_FALSE(loader.LoadTemplateFromText(yaml, "data/templates/Air.yaml", errors));
        ASSERT_EQ(errors.size(), 1u) << ListErrors(errors);
        EXPECT_NE(errors[0].ToString().find("[Food._fat]: must be above 0"), std::string::npos)
            << errors[0].ToString();
    }
}

TEST_F(Dropping, ASpillNeverMakesMoreThanFifteenPieces) {
    AddTemplate(
        "template: Crumb\nobject:\n  components:\n    - {type: SphereCollider, isTrigger: true}\n"
        "    - {type: ObjectTrigger}\n    - {type: Food, _objectTrigger: ., _fat: 0.5}\n");
    BuildWith("Crumb");
    manager->CreateDroppedFoodsForDamage({}, {1, 0, 0}, 15, false);
    EXPECT_EQ(Carriers().size(), 15u);
}

TEST_F(Dropping, WithoutNormalTemplatesNothingIsDroppedAndAnErrorIsLogged) {
    LogCapture log;
    BuildWith("");
    manager->CreateDroppedFoodsForDamage({}, {1, 0, 0}, 5, false);
    EXPECT_TRUE(Carriers().empty());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no normal food templates"));
}

TEST_F(Dropping, APieceIsEdibleAfterSixTenthsOfASecondEvenToAMouthThatNeverLeftIt) {
    BuildWith("Apple", CharacterEntry("Opp", "Character", {0, 0, 0}, "", 2.0f) +
                           FightAreaEntry("Area", {0, 0, 0}, {40, 1, 40}, {}));
    StartLevel();
    const Character* opp = Find<Character>("Opp");
    manager->CreateDroppedFoodsForDamage({0, 0.3f, 0}, {}, 1, true);
    ASSERT_EQ(Carriers().size(), 1u);
    const Ref<Food> piece = Carriers()[0]->CarriedFood();
    EXPECT_TRUE(piece->IsTutorialFood());
    host.PhysicsFrames(29);
    EXPECT_FLOAT_EQ(opp->CurrentFatAmount(), 0) << "the piece was touched all along";
    host.PhysicsFrames(3);
    EXPECT_FLOAT_EQ(opp->CurrentFatAmount(), 1);
}

// A carrier goes once it has landed and its food is edible, leaving the food where it lies; one
// that never comes to rest (here: thrown beyond the floor, falling for ever) goes after its
// lifetime all the same.
TEST_F(Dropping, ACarrierGoesOnceItsJobIsDoneAndUneatenFoodStaysWhereItLies) {
    BuildWith("Apple", FightAreaEntry("Area", {0, 0, 0}, {40, 1, 40}, {}));
    struct Row {
        const char* name;
        Vec3 from;
        int framesKept;  // 20 ms frames the carrier is still there
        int framesGone;  // by then it is gone
        Ref<DroppedFoodHolder> carrier;
        Ref<Food> piece;
        Vec3 at;  // the piece's place on the carrier's last frame
    } rows[] = {
        {"landed", {5, 0.5f, 5}, 29, 32, {}, {}, {}},         // edible at 0.6 s, already resting
        {"falling", {200, 0.5f, 200}, 499, 501, {}, {}, {}},  // 10 s
    };
    for (Row& r : rows) {
        manager->CreateDroppedFoodsForDamage(r.from, {100, 0, 0}, 1, false);
        for (DroppedFoodHolder* c : Carriers())
            if (c->GetTransform().Position() == r.from) r.carrier = c;
        ASSERT_TRUE(r.carrier) << r.name;
        r.piece = r.carrier->CarriedFood();
    }
    for (int frame = 1; frame <= 501; ++frame) {
        host.Frames(1, 0.02f);
        for (Row& r : rows) {
            SCOPED_TRACE(r.name);
            if (frame == r.framesKept) {
                ASSERT_TRUE(r.carrier);
            }
            if (r.carrier) r.at = r.piece->GetTransform().Position();  // where it is carried
            if (frame != r.framesGone) continue;
            EXPECT_FALSE(r.carrier);
            ASSERT_TRUE(r.piece);
            EXPECT_EQ(r.piece->GetTransform().Parent(), nullptr);
            if (r.from.x < 20) {
                EXPECT_NEAR(r.at.y, 0.3f, 0.05f) << "landed on the floor";
                EXPECT_LT(Vec3::Distance(r.piece->GetTransform().Position(), r.at), 0.05f)
                    << "where the carrier left it";
            }
        }
    }
    const Vec3 left = rows[0].piece->GetTransform().Position();
    host.Frames(20, 0.02f);
    EXPECT_EQ(rows[0].piece->GetTransform().Position(), left);
    EXPECT_EQ(manager->CurrentFoods().size(), 2u);
}

// An eaten piece leaves its carrier with nothing to do: it goes as soon as it is down.
TEST_F(Dropping, ACarrierWhoseFoodIsEatenGoesOnceItIsDown) {
    BuildWith("Apple", FightAreaEntry("Area", {0, 0, 0}, {40, 1, 40}, {}));
    manager->CreateDroppedFoodsForDamage({5, 0.5f, 5}, {100, 0, 0}, 1, false);
    const Ref<DroppedFoodHolder> carrier = Carriers()[0];
    host.Frames(10, 0.02f);
    ASSERT_TRUE(carrier);
    carrier->CarriedFood()->SetIsCollected(nullptr);
    host.Frames(2, 0.02f);
    EXPECT_FALSE(carrier);
}

}  // namespace
