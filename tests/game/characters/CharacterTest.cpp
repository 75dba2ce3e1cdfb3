// The character body: fat and what follows from it, turning, pushes, the wall-bounce guard, death.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "game/characters/Character.h"
#include "game/characters/CharacterThemeProvider.h"
#include "game/characters/PlayerCharacter.h"
#include "game/flow/LevelController.h"
#include "game/hud/CharacterUI.h"
#include "platform/Animation.h"
#include "platform/Physics.h"
#include "platform/Rendering.h"
#include "support/GameScene.h"

namespace {

// Each test gets a freshly built arena with one player and one opponent, both already past their
// first frame. Most tests drive the opponent, because it has no joystick acting on it, and read
// the outcome from the engine components on the same object rather than from the character alone.
class CharacterBody : public GameSceneTest {
protected:
    void SetUp() override {
        Build(ArenaYaml());
        host.Frame(0.02f);  // first frames: names, fat, registration
        player = Find<PlayerCharacter>("Player");
        opponent = Find<Character>("Opponent");
        // A fatal failure in SetUp makes gtest skip the test body, so the tests may dereference
        // both pointers without checking them again.
        ASSERT_NE(player, nullptr);
        ASSERT_NE(opponent, nullptr);
    }
    float Radius(Character* c) { return c->GetSceneObject().GetComponent<CapsuleCollider>()->Radius(); }
    // Reads blend shape 0, the one whose weight follows fat: 10 per unit, up to 150.
    float Blend(Character* c) {
        return c->GetSceneObject().GetComponent<SkinnedMeshRenderer>()->GetBlendShapeWeight(0);
    }
    Animator& Anim(Character* c) { return *c->GetSceneObject().GetComponent<Animator>(); }
    Rigidbody& Body(Character* c) { return *c->GetSceneObject().GetComponent<Rigidbody>(); }

    PlayerCharacter* player = nullptr;
    Character* opponent = nullptr;
};

// The rows fit simple formulas. Scale is 1 + 0.05 x fat up to 14, and move speed is 75 + 25 x
// scale, so fat 50 gives 3.5 and 162.5. Radius grows from 0.5 to 0.7 and the blend from 0 to 150
// over the first 15 units. The animation coefficient is 1 / (1 + fat / 200) with a floor of 0.65:
// fat 150 would give 0.571 and is held at 0.65.
TEST_F(CharacterBody, FatSetsRadiusBellyScaleAnimationSpeedAndMoveSpeed) {
    const struct {
        float fat, radius, blend, scale, moveSpeedCoef, moveSpeed;
    } rows[] = {
        {-5, 0.5f, 0, 1, 1, 100},
        {0, 0.5f, 0, 1, 1, 100},
        {5, 0.5667f, 50, 1.25f, 0.9756f, 106.25f},
        {15, 0.7f, 150, 1.75f, 0.9302f, 118.75f},
        {50, 0.7f, 150, 3.5f, 0.8f, 162.5f},
        {100, 0.7f, 150, 6, 0.6667f, 225},
        {150, 0.7f, 150, 8.5f, 0.65f, 287.5f},
        {260, 0.7f, 150, 14, 0.65f, 425},
        {1000, 0.7f, 150, 14, 0.65f, 425},
    };
    // One opponent goes through all the rows, so each row also shows that SetFat replaces the
    // earlier amount and recomputes everything from it, with nothing left over from the row
    // before.
    for (const auto& r : rows) {
        opponent->SetFat(r.fat);
        SCOPED_TRACE(r.fat);
        // Fat itself has no upper limit here: 1000 is stored as 1000, although the size and speed
        // derived from it stopped growing at 260.
        EXPECT_FLOAT_EQ(opponent->CurrentFatAmount(), std::max(r.fat, 0.0f));
        EXPECT_NEAR(Radius(opponent), r.radius, 1e-4);
        EXPECT_NEAR(Blend(opponent), r.blend, 1e-4);
        EXPECT_EQ(opponent->GetTransform().LocalScale(), Vec3(r.scale, r.scale, r.scale));
        EXPECT_NEAR(Anim(opponent).GetFloat("MoveSpeedCoef"), r.moveSpeedCoef, 1e-4);
        EXPECT_NEAR(opponent->GetCurrentMoveSpeed(), r.moveSpeed, 1e-3);
    }
}

// Reaching zero through SetFat is not a death, whereas reaching it through RemoveFat is. Listeners
// are told the clamped amount, 0, and never see the -5.
TEST_F(CharacterBody, NegativeFatIsZeroAndDoesNotKill) {
    std::vector<float> heard;
    opponent->Event_CurrentFatChange.Subscribe([&](Character*, float fat) { heard.push_back(fat); });
    opponent->SetFat(-5);
    EXPECT_EQ(heard, std::vector<float>{0.0f});
    EXPECT_FALSE(opponent->IsDead());
}

// An unusable amount is treated as 0 by all three calls, which means different things: SetFat ends
// at 0, while AddFat and RemoveFat leave the 20 alone. A negative amount therefore can't turn
// adding into removing or the reverse.
TEST_F(CharacterBody, NaNFatAndNaNOrNegativeAmountsCountAsZero) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        const char* call;
        // Lambdas that capture nothing convert to plain function pointers, so each row can carry
        // its own call.
        void (*change)(Character&, float);
        float amount, fatAfter;
    } rows[] = {
        {"SetFat(NaN)", [](Character& c, float v) { c.SetFat(v); }, nan, 0},
        {"AddFat(NaN)", [](Character& c, float v) { c.AddFat(v); }, nan, 20},
        {"RemoveFat(NaN)", [](Character& c, float v) { c.RemoveFat(v); }, nan, 20},
        {"AddFat(-5)", [](Character& c, float v) { c.AddFat(v); }, -5, 20},
        {"RemoveFat(-5)", [](Character& c, float v) { c.RemoveFat(v); }, -5, 20},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.call);
        // Every row starts again from 20, since the SetFat(NaN) row leaves the opponent at 0.
        opponent->SetFat(20);
        r.change(*opponent, r.amount);
        // NaN equals nothing, not even itself, so this comparison also fails if a NaN was stored.
        EXPECT_EQ(opponent->CurrentFatAmount(), r.fatAfter);
        // The same scale rule as in the table above: 20 gives 2 and 0 gives 1.
        const float scale = 1.0f + 0.05f * r.fatAfter;
        EXPECT_EQ(opponent->GetTransform().LocalScale(), Vec3(scale, scale, scale));
        EXPECT_FALSE(std::isnan(Radius(opponent)) || std::isnan(Blend(opponent)));
        EXPECT_FALSE(std::isnan(opponent->CurrentSugarRushFat()));
        EXPECT_FALSE(opponent->IsDead());
    }
}

// A character whose object is inactive from the start: its creation step has not run.
class DormantCharacter : public GameSceneTest {
protected:
    // No frame is run here, unlike in CharacterBody, and the last assertion makes sure that the
    // creation step is really still outstanding. Without it the test below could pass on an
    // ordinary, created character.
    void SetUp() override {
        Build(ArenaYaml("", "    active: false\n"));  // an object key, after the component's fields
        opponent = Find<Character>("Opponent");
        ASSERT_NE(opponent, nullptr);
        ASSERT_FALSE(opponent->IsCreated());
    }
    Character* opponent = nullptr;
};

// SetFat must reach the transform, collider and mesh without relying on anything the creation step
// sets up. Fat 15 is the point where radius and blend reach their limits, so the expected values
// are those of the 15 row for an active character.
TEST_F(DormantCharacter, TakesItsFatSizeAndBodyAsAnActiveOneDoes) {
    opponent->SetFat(15);
    SceneObject& o = opponent->GetSceneObject();
    EXPECT_FLOAT_EQ(opponent->CurrentFatAmount(), 15);
    EXPECT_EQ(o.GetTransform().LocalScale(), Vec3(1.75f, 1.75f, 1.75f));
    EXPECT_NEAR(o.GetComponent<CapsuleCollider>()->Radius(), 0.7f, 1e-4);
    EXPECT_NEAR(o.GetComponent<SkinnedMeshRenderer>()->GetBlendShapeWeight(0), 150, 1e-4);
    EXPECT_NEAR(opponent->GetCurrentMoveSpeed(), 118.75f, 1e-3);
    opponent->RemoveFat(15);
    EXPECT_TRUE(opponent->IsDead()) << "losing it all kills it, active or not";
}

// The coefficient of 2 turns the 10 eaten into 20 of fat, 145 + 20 = 165, but the gauge receives
// the 10 before scaling. The gauge total of exactly 10 also shows that the earlier SetFat(145) fed
// it nothing.
TEST_F(CharacterBody, EatingScalesByTheCoefficientButFeedsTheGaugeTheRawAmount) {
    opponent->SetFat(145);
    opponent->SetFatAddCoef(2);
    opponent->AddFat(10);
    EXPECT_FLOAT_EQ(opponent->CurrentFatAmount(), 165);
    EXPECT_FLOAT_EQ(opponent->CurrentSugarRushFat(), 10)
        << "above the minimum fat the gauge takes 10, not 20";
}

TEST_F(CharacterBody, LosingAllFatEmptiesTheGaugeThenKills) {
    opponent->SetFat(160);
    opponent->AddFat(20);
    // The gauge has to hold something first, or finding it empty after the loss would prove
    // nothing.
    ASSERT_GT(opponent->CurrentSugarRushFat(), 0);
    int deaths = 0;
    opponent->Event_OnDie.Subscribe([&](Character*) { ++deaths; });
    // Removing exactly the current amount lands on zero, and the death happens inside this call,
    // with no frame in between.
    opponent->RemoveFat(opponent->CurrentFatAmount());
    EXPECT_FLOAT_EQ(opponent->CurrentFatAmount(), 0);
    EXPECT_FLOAT_EQ(opponent->CurrentSugarRushFat(), 0);
    EXPECT_TRUE(opponent->IsDead());
    EXPECT_EQ(deaths, 1);
    opponent->Die();
    EXPECT_EQ(deaths, 1) << "dying twice raises once";
    // The list held both characters after the first frame; now just the player is left.
    EXPECT_EQ(LevelController::Instance()->AliveChars().size(), 1u);
}

TEST_F(CharacterBody, ADeadCharacterNeitherGainsNorLosesButSetFatStillApplies) {
    opponent->SetFat(30);
    opponent->Die();
    int changes = 0;
    // Subscribed after the death, so the count covers the three calls below and nothing that dying
    // itself may raise.
    opponent->Event_CurrentFatChange.Subscribe([&](Character*, float) { ++changes; });
    opponent->AddFat(10);
    opponent->RemoveFat(10);
    EXPECT_EQ(changes, 0);
    EXPECT_FLOAT_EQ(opponent->CurrentFatAmount(), 30);
    // SetFat has no check for death: it changes the amount and raises the event as for a living
    // character.
    opponent->SetFat(12);
    EXPECT_EQ(changes, 1);
}

TEST_F(CharacterBody, ADeadOpponentIsRemovedThreeSecondsLaterButTheDeadPlayerStays) {
    // The Ref turns false once its object is destroyed, so it can be tested after the removal,
    // when the raw `opponent` pointer must no longer be used.
    Ref<Character> dead = opponent;
    opponent->Die();
    player->Die();
    // 149 frames of 0.02 s make 2.98 s, just short of the three seconds; the two frames below
    // bring the total to 3.02 s.
    host.Frames(149, 0.02f);
    EXPECT_TRUE(dead);
    host.Frames(2, 0.02f);
    EXPECT_FALSE(dead);
    EXPECT_NE(PlayerCharacter::Instance(), nullptr);
}

TEST_F(CharacterBody, TheFirstFrameNamesColoursAndRegistersEachCharacter) {
    EXPECT_EQ(player->CharacterName(), "Player");
    EXPECT_EQ(player->UIColor(), CharacterThemeProvider::PlayerColor);
    EXPECT_NE(opponent->UIColor(), CharacterThemeProvider::PlayerColor)
        << "a colour of the opponents' pool (the level shuffles it at its creation)";
    EXPECT_FALSE(opponent->CharacterName().empty());
    EXPECT_NE(opponent->CharacterName(), "Player");
    LevelController* level = LevelController::Instance();
    ASSERT_EQ(level->AliveChars().size(), 2u);
    // The list is kept heaviest first. 20 puts the opponent on top, then 30 puts the player above
    // it, each time at once and without a frame in between.
    opponent->SetFat(20);
    EXPECT_EQ(level->AliveChars()[0].Get(), opponent) << "the ranking follows every fat change";
    player->SetFat(30);
    EXPECT_EQ(level->AliveChars()[0].Get(), player);
    EXPECT_EQ(level->GetPlayerIndexInCharsList(), 0);
}

TEST_F(CharacterBody, TurningCoversAFixedShareOfTheRemainingAngleEachStep) {
    opponent->SetTargetLookRotation({1, 0, 0});
    host.PhysicsFrames(1);
    // 0.02 s x 14 = 0.28 of the way from facing +z to facing +x.
    EXPECT_NEAR(Quat::Angle(opponent->GetTransform().Rotation(), Quat::Identity()), 0.28f * 90.0f, 0.5f);
    // With the target kept at +x, each step leaves 0.72 of the remaining angle. After 60 more
    // steps the 64.8 degrees still open have shrunk to a tiny fraction of a degree, so the
    // rotation can be compared with the full 90.
    opponent->SetTargetLookRotation({0, 0, 0});
    host.PhysicsFrames(60);
    EXPECT_TRUE(Approximately(opponent->GetTransform().Rotation(), Quat::Euler(0, 90, 0)))
        << "a zero direction leaves the target as it was";
}

TEST_F(CharacterBody, StandingStillReportsTheFacingAsTheLastMove) {
    host.PhysicsFrames(2);
    // A body that has not moved has no direction of its own, so its facing, +z, stands in. The
    // value has length 1 and is not a distance.
    EXPECT_EQ(opponent->PreviousMoveDir(), Vec3::Forward());
    Body(opponent).SetVelocity({0, 0, -5});
    host.PhysicsFrames(2);  // the engine moves the body after the character's step, seen by the next
    // A speed of 5 over a step of 0.02 s covers 0.1, and that displacement is what is reported
    // once the body really moves.
    EXPECT_NEAR(opponent->PreviousMoveDir().z, -0.1f, 1e-3);
    EXPECT_NEAR(Anim(opponent).GetFloat("Move"), 1.0f, 1e-2) << "ten times the distance of the last step";
}

TEST_F(CharacterBody, APushSetsDragsImpulseAndTriggerThenWearsOffWithFrameTime) {
    Rigidbody& body = Body(opponent);
    // Read before the push, which overwrites both drags; the end of the push must bring back these
    // values.
    const float drag = body.Drag(), angular = body.AngularDrag();
    opponent->BellyPush({0, 0, 40}, 0.1f, Character::AnimParam_GetPushed);
    EXPECT_TRUE(opponent->IsPushed());
    EXPECT_FLOAT_EQ(body.Drag(), 2);
    EXPECT_FLOAT_EQ(body.AngularDrag(), 2);
    EXPECT_EQ(body.Velocity(), Vec3(0, 0, 40)) << "an impulse of 40 on a mass of 1";
    EXPECT_TRUE(Anim(opponent).IsTriggerArmed("GetPushed"));
    // Four frames use up 0.08 s of the 0.1 s push, leaving 0.02 s. The next frame, of 0.03 s,
    // takes the rest and ends it.
    host.Frames(4, 0.02f);
    EXPECT_TRUE(opponent->IsPushed());
    host.Frame(0.03f);
    EXPECT_FALSE(opponent->IsPushed());
    EXPECT_FLOAT_EQ(body.Drag(), drag);
    EXPECT_FLOAT_EQ(body.AngularDrag(), angular);
}

TEST_F(CharacterBody, APushWithoutATriggerArmsNothingAndANewPushOverridesTheTime) {
    opponent->BellyPush({}, 0.5f, "");
    EXPECT_FALSE(Anim(opponent).IsTriggerArmed("GetPushed"));
    // The later push replaces the 0.5 s with 0.05 s. Three frames make 0.06 s, so the push is
    // over; had the longer time been kept or the two added, it would still be running.
    opponent->BellyPush({}, 0.05f, "");
    host.Frames(3, 0.02f);
    EXPECT_FALSE(opponent->IsPushed());
}

TEST_F(CharacterBody, ADeadCharacterStaysPushed) {
    opponent->BellyPush({}, 0.1f, "");
    opponent->Die();
    // This is 0.2 s, twice the length of the push, so the timer evidently stops running down at
    // death.
    host.Frames(10, 0.02f);
    EXPECT_TRUE(opponent->IsPushed());
}

TEST_F(CharacterBody, WallBouncesAreGuardedForOneStep) {
    Rigidbody& body = Body(opponent);
    opponent->DoWallBounce({1, 0, 0});
    opponent->DoWallBounce({0, 0, 1});  // a second wall contact in the same step
    // The impulse is 400 times the direction, on a mass of 1. The second call adds no z part,
    // because the first one set the guard.
    EXPECT_EQ(body.Velocity(), Vec3(400, 0, 0));
    EXPECT_FLOAT_EQ(opponent->PushTimeLeft(), Character::PushMaxTime);
    host.PhysicsFrames(1);
    EXPECT_FALSE(opponent->IsOnReflectDelay());
    // Cleared so that the velocity below comes from the new bounce alone: -0.5 x 400 = -200.
    body.SetVelocity({});
    opponent->DoWallBounce({0, 0, -0.5f});
    EXPECT_EQ(body.Velocity(), Vec3(0, 0, -200)) << "the direction is used as given, not normalised";
}

// The scene's character names a label template and asks for its label, so the first frame makes
// one. A further request must find it and make no second.
TEST_F(CharacterBody, ALabelIsMadeOnceUnderTheLabelRoot) {
    AddTemplate(R"(template: Label
object:
  name: Label
  components: [{type: CharacterUI}]
)");
    Build(R"(scene: More
index: 8
objects:
  - name: Labelled
    components:
      - type: Rigidbody
      - type: CapsuleCollider
      - type: Animator
      - type: AnimController
        _animator: .
      - type: SkinnedMeshRenderer
      - type: ObjectCollision
      - type: Character
        _capsuleCollider: .
        _rigid: .
        _animController: .
        _mesh: .
        _objectCollision: .
        _charUIPrefab: {template: Label}
        _showUI: true
        _initialFat: 12
)");
    host.Frame(0.02f);
    Character* labelled = Find<Character>("Labelled");
    // Called again after the first frame has already made the label, to show that repeating the
    // call is harmless.
    labelled->TryInstantiateCharUI();
    std::vector<CharacterUI*> labels = FindObjectsOfType<CharacterUI>();
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels[0]->BoundCharacter(), labelled);
    EXPECT_FALSE(labels[0]->ShowsSugarRushBar());
    EXPECT_EQ(labels[0]->GetTransform().Parent()->GetSceneObject().Name(), "Labels");
    // Held as a Ref so that its destruction can be observed after the frame that follows the
    // death.
    Ref<CharacterUI> label = labels[0];
    labelled->Die();
    host.Frame(0.02f);
    EXPECT_FALSE(label) << "the label goes with its character's death";
}

}  // namespace
