// The sugar-rush gauge and the rush itself.
#include <gtest/gtest.h>

#include "game/characters/Character.h"
#include "game/flow/LevelController.h"
#include "platform/Animation.h"
#include "support/GameScene.h"

namespace {

// Fixture around one opponent in an arena scene. Its two subscriptions write into a single log, so
// a test can check the order of gauge and start events against each other.
class SugarRush : public GameSceneTest {
protected:
    void SetUp() override {
        Build(ArenaYaml());
        host.Frame(0.02f);
        c = Find<Character>("Opponent");
        // A fatal failure here leaves SetUp before the subscriptions would dereference a null
        // pointer, and gtest then skips the test body.
        ASSERT_NE(c, nullptr);
        c->Event_CurrentSugarRushFatChange.Subscribe(
            [this](Character*, float v) { log.push_back("gauge " + Num(v)); });
        c->Event_SugarRushStart.Subscribe([this](Character*) { log.push_back("start"); });
    }
    // Rounds to the nearest whole number for values from zero up: 99.62 becomes "100". The cast
    // truncates towards zero, so -3 would read "-2".
    static std::string Num(float v) { return std::to_string(static_cast<int>(v + 0.5f)); }
    Animator& Anim() { return *c->GetSceneObject().GetComponent<Animator>(); }

    Character* c = nullptr;
    std::vector<std::string> log;
};

TEST_F(SugarRush, EatingFeedsTheGaugeOnlyAboveTheMinimumFat) {
    // The fat after eating is 160, 120, 150 and 151. Exactly 150 feeds nothing, and once above it
    // the whole portion counts: 140 plus 20 gives 20, not 10.
    const struct {
        float fat, eaten, gauge;
    } rows[] = {{140, 20, 20}, {100, 20, 0}, {130, 20, 0}, {150, 1, 1}};
    for (const auto& r : rows) {
        // The character is shared by the rows, so the gauge left by the previous one has to be
        // emptied first.
        c->SetSugarRushFat(0);
        c->SetFat(r.fat);
        c->AddFat(r.eaten);
        EXPECT_FLOAT_EQ(c->CurrentSugarRushFat(), r.gauge) << r.fat << " eating " << r.eaten;
    }
}

TEST_F(SugarRush, AFullGaugeStartsTheRushWithItsEventsInOrder) {
    c->SetFat(200);
    c->SetSugarRushFat(185);
    c->AddFat(5);  // fat 205, threshold 191, gauge 190
    EXPECT_FALSE(c->IsSugarRushActive());
    // Drops the entries of the setup and the first bite, so the log below holds just what the
    // second bite caused.
    log.clear();
    c->AddFat(5);  // fat 210, threshold 192, gauge 195
    EXPECT_TRUE(c->IsSugarRushActive());
    EXPECT_FLOAT_EQ(c->CurrentSugarRushFat(), 0);
    EXPECT_TRUE(Anim().IsTriggerArmed("Roll"));
    // The gauge is reported as zero both before and after the start event.
    EXPECT_EQ(log, (std::vector<std::string>{"gauge 0", "start", "gauge 0"}));
    EXPECT_FLOAT_EQ(c->SugarRushTimeLeft(), 5);
    EXPECT_FLOAT_EQ(c->GetCurrentMoveSpeed(), 2 * 100 * (0.75f + 0.25f * c->GetTransform().LocalScale().x));
}

TEST_F(SugarRush, ARushEndsAfterItsTimeAndEatingMeanwhileAddsNothingToTheGauge) {
    c->SetFat(200);
    // Filling the gauge through the setter starts a rush too: 500 is far past the threshold of 190
    // at fat 200.
    c->SetSugarRushFat(500);
    ASSERT_TRUE(c->IsSugarRushActive());
    c->AddFat(50);
    EXPECT_FLOAT_EQ(c->CurrentSugarRushFat(), 0);
    // 5 s of 0.02 s steps, give or take the last step that float subtraction may leave over.
    host.PhysicsFrames(249);
    EXPECT_TRUE(c->IsSugarRushActive());
    host.PhysicsFrames(2);
    EXPECT_FALSE(c->IsSugarRushActive());
    EXPECT_TRUE(Anim().IsTriggerArmed("IdleRun"));
}

TEST_F(SugarRush, TheShowdownRestartsARunningRushAtDoubleLength) {
    c->SetFat(200);
    c->SetSugarRushFat(500);
    host.PhysicsFrames(100);  // 2 s into the rush
    LevelController::Instance()->StartShowDown();
    // The 3 s still left are replaced, not added to: 10, not 13.
    EXPECT_FLOAT_EQ(c->SugarRushTimeLeft(), 10);
    host.PhysicsFrames(499);
    EXPECT_TRUE(c->IsSugarRushActive());
    host.PhysicsFrames(2);
    EXPECT_FALSE(c->IsSugarRushActive());
}

TEST_F(SugarRush, TheGaugeDrainsATenthOfTheThresholdPerSecond) {
    c->SetFat(200);  // threshold 190
    c->SetSugarRushFat(100);
    host.PhysicsFrames(1);
    // A tenth of 190 is 19 per second, so one 0.02 s step takes 0.38 from 100.
    EXPECT_NEAR(c->CurrentSugarRushFat(), 99.62f, 1e-3);
    c->SetSugarRushFat(-3);
    EXPECT_FLOAT_EQ(c->CurrentSugarRushFat(), 0);
    EXPECT_EQ(log.back(), "gauge 0");
}

TEST_F(SugarRush, LosingARamEmptiesTheGaugeButARunningRushGoesOn) {
    c->SetFat(200);
    c->SetSugarRushFat(100);
    c->RemoveFat(10);
    EXPECT_FLOAT_EQ(c->CurrentSugarRushFat(), 0);
    c->SetSugarRushFat(500);
    c->RemoveFat(10);
    EXPECT_TRUE(c->IsSugarRushActive());
}

TEST_F(SugarRush, AFrozenRushLastsUntilReleasedAndAFrozenGaugeDoesNotDrain) {
    c->SetFat(200);
    c->SetSugarRushFat(500);
    c->SetIsSugarRushConstant(true);
    host.PhysicsFrames(400);
    EXPECT_TRUE(c->IsSugarRushActive());
    // The 400 frozen steps cover 8 s, longer than a normal rush. After release 251 steps make 5.02
    // s, enough even for a full 5 s.
    c->SetIsSugarRushConstant(false);
    host.PhysicsFrames(251);
    EXPECT_FALSE(c->IsSugarRushActive());

    c->SetSugarRushFat(50);
    c->SetIsSugarRushConstant(true);
    host.PhysicsFrames(10);
    EXPECT_FLOAT_EQ(c->CurrentSugarRushFat(), 50);
}

TEST_F(SugarRush, ADeadCharacterStartsNoRush) {
    c->SetFat(200);
    c->Die();
    // Dying comes first, so this value past the threshold meets a dead character; with no rush
    // started, nothing empties the gauge.
    c->SetSugarRushFat(500);
    EXPECT_FALSE(c->IsSugarRushActive());
    EXPECT_FLOAT_EQ(c->CurrentSugarRushFat(), 500) << "the gauge stays as set";
}

}  // namespace
