// Whole levels on the real runtime: the game manager loads the level scene, the first move goes
// through the joystick area, the clock or a death decides, and the result buttons are pressed
// through the UI hit test. Each checks what reached analytics, the sounds and pulses in their
// order, and what the store holds afterwards.
#include <gtest/gtest.h>

#include <algorithm>

#include "FlowWorld.h"
#include "game/characters/Character.h"
#include "game/characters/PlayerCharacter.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelController.h"
#include "game/hud/WinLoseView.h"
#include "game/progression/HatInfo.h"
#include "game/progression/SkinManager.h"
#include "platform/Animation.h"
#include "platform/Scenes.h"
#include "platform/Store.h"

namespace {

using State = LevelController::LevelState;

// `run` appears in `all` as one unbroken stretch (other Parts may add their own sounds around it).
template <class T>
bool ContainsRun(const std::vector<T>& all, const std::vector<T>& run) {
    // search returns the end when nothing matches. An empty run matches at the start of a
    // non-empty list, so pass at least one element or the check says nothing.
    return std::search(all.begin(), all.end(), run.begin(), run.end()) != all.end();
}

// StartNormalLevel subscribes to the finish event and brings the level to Running; the tests then
// cause a decision and read what the listener stored in finishes and stateAtFinish.
class LevelRoad : public FlowWorld {
protected:
    // A normal level (logical index 1) with the given fats, started by the player's first move.
    void StartNormalLevel(float playerFat, std::vector<float> opponentFats, MainSceneLayout main = {}) {
        // Stored before Start, so the game comes up on this level. Logical index 1 is reported to
        // analytics as Level_2.
        Store::SetInt(GameManager::IOKey_CurLevelLogicalIndex, 1);
        LevelSceneLayout level;
        level.playerFat = playerFat;
        level.opponentFats = std::move(opponentFats);
        Register(main, level);
        Start();
        Frames(1);
        ASSERT_NE(Level(), nullptr);
        // Subscribed before the first move, so no decision can be missed. The state is copied
        // inside the callback because a look at it afterwards could not tell whether it changed
        // before or after the event.
        Level()->Event_LevelFinish.Subscribe([this](bool success) {
            finishes.push_back(success);
            stateAtFinish = Level()->State();
        });
        FirstMove();
        ASSERT_EQ(Level()->State(), State::Running);
    }
    // Opponents are numbered from 1 and the loop ends at the first number without one. Those
    // already dead are passed over, so a test may kill some itself first.
    void KillAllOpponents() {
        for (int k = 1; Opponent(k); ++k)
            if (!Opponent(k)->IsDead()) Opponent(k)->Die();
    }

    // One entry for each finish event, so comparing with a one-element list checks both the result
    // and that it was raised once.
    std::vector<bool> finishes;
    // Starts at a value other than Done, so a finish that never came cannot pass for a correct
    // one.
    State stateAtFinish = State::NotStarted;
};

// win is the value expected from the finish event and also selects which result screen, sounds and
// pulses are checked.
struct ClockCase {
    const char* name;
    float playerFat;
    bool win;
};

class LevelRoadByClock : public LevelRoad, public ::testing::WithParamInterface<ClockCase> {};

// Opponents of 30, 20, 10 and 1 kg: 15.7 kg is third (a win), 5 kg fourth (a loss).
TEST_P(LevelRoadByClock, TheClockDecidesByThePlayersRank) {
    const ClockCase& c = GetParam();
    StartNormalLevel(c.playerFat, {30, 20, 10, 1});
    std::vector<float> showDownAt;
    // Stores the clock reading at every show-down start; the size of the list then shows that it
    // started once.
    Level()->Event_ShowDownStart.Subscribe([&] { showDownAt.push_back(Level()->LevelTimeCounter()); });
    Play(29.9f);
    EXPECT_TRUE(finishes.empty()) << "still running just before the end";
    ASSERT_EQ(showDownAt.size(), 1u);
    // Together the two bounds pin the frame: for a reading r, r <= 10 < r + FrameTime, so one
    // frame earlier the clock was still above 10 s.
    EXPECT_LE(showDownAt[0], LevelController::ShowDownStartTime);
    EXPECT_GT(showDownAt[0] + FrameTime, LevelController::ShowDownStartTime)
        << "on the first frame at 10 s or less";
    // Brings the time played from 29.9 s to 30.1 s, past the end of the 30 s clock.
    Play(0.2f);

    EXPECT_EQ(finishes, std::vector<bool>{c.win});
    EXPECT_EQ(stateAtFinish, State::Done) << "listeners of the finish see the state already Done";
    // A clock that ran on would read about -0.1 by now; it has to stop at exactly 0.
    EXPECT_FLOAT_EQ(Level()->LevelTimeCounter(), 0.0f);
    EXPECT_FALSE(IsShown("Canvas/Timer"));
    EXPECT_FALSE(IsShown("Canvas/Ranking"));
    EXPECT_TRUE(IsShown("Canvas/Result/Ranking")) << "the result shows its own ranking either way";
    if (c.win) {
        EXPECT_TRUE(IsShown("Canvas/Result/Win"));
        // The player weighs 15.7 kg: the sentence drops the fraction, where rounding would give
        // 16.
        EXPECT_EQ(TextOf("Canvas/Result/Win/Sentence"), "Nice! You finished rank #3 with 15kg weight.");
        EXPECT_EQ(Analytics(), (std::vector<std::string>{"start Level_2", "complete Level_2"}));
        EXPECT_EQ(Sounds(), (std::vector<std::string>{"airhorn", "crowd", "yay", "confetti"}));
        EXPECT_EQ(Pulses(), std::vector<HapticKind>{HapticKind::MediumImpact});
    } else {
        EXPECT_TRUE(IsShown("Canvas/Result/Lose")) << "the fail screen comes at once";
        EXPECT_FALSE(IsShown("Canvas/Result/Lose/Sentence"));
        // The part after the level name is the reason: Ranking when the clock decides, Killed when
        // the player dies.
        EXPECT_EQ(Analytics(), (std::vector<std::string>{"start Level_2", "fail Level_2/Ranking/"}));
        EXPECT_EQ(Sounds(),
                  (std::vector<std::string>{"airhorn", "crowd", "nay", "deflate", "whistle", "hit"}));
        EXPECT_EQ(Pulses(), std::vector<HapticKind>{HapticKind::RigidImpact});
    }
    EXPECT_EQ(CommittedInt(GameManager::IOKey_CurLevelLogicalIndex), 1) << "nothing moves on before a button";
    EXPECT_EQ(CommittedInt(SkinManager::IO_NextHatProgressPercent), -100) << "no hat progress is counted yet";
}

INSTANTIATE_TEST_SUITE_P(Flow, LevelRoadByClock,
                         ::testing::Values(ClockCase{"ThirdWins", 15.7f, true},
                                           ClockCase{"FourthLoses", 5.0f, false}),
                         [](const auto& p) { return std::string(p.param.name); });

// The whole test plays under 7 s of the 30 s clock, so the death alone can decide the level.
TEST_F(LevelRoad, ThePlayersDeathLosesAtOnceAndShowsTheFailScreenLater) {
    StartNormalLevel(10, {30, 20, 5});
    Play(5);
    // Far more than the player's 10 kg, which kills. No frame runs before the next checks, so the
    // finish, the analytics and the effect must all happen inside this call.
    PlayerCharacter::Instance()->RemoveFat(1000);
    EXPECT_EQ(finishes, std::vector<bool>{false});
    EXPECT_EQ(Analytics(), (std::vector<std::string>{"start Level_2", "fail Level_2/Killed/"}));
    EXPECT_TRUE(LevelObject("Level/FatalHit")->GetComponent<Animator>()->IsTriggerArmed("ComeAndGo"))
        << "the fatal-hit effect plays at once";
    EXPECT_TRUE(ContainsRun(Sounds(), {"nay", "deflate", "whistle", "hit"}));
    EXPECT_TRUE(ContainsRun(Pulses(), {HapticKind::RigidImpact}));
    EXPECT_FALSE(IsShown("Canvas/Result"));
    // 0.66 s stays short of the 0.7 s delay and the further 0.06 s make 0.72 s, which leaves some
    // room on both sides for whole frames.
    Play(0.66f);
    EXPECT_FALSE(IsShown("Canvas/Result")) << "the fail screen waits 0.7 s";
    Play(0.06f);
    EXPECT_TRUE(IsShown("Canvas/Result/Lose"));
    EXPECT_TRUE(IsShown("Canvas/Result/Lose/Sentence"));
    EXPECT_EQ(TextOf("Canvas/Result/Lose/Sentence"), WinLoseView::DeathMessage);
    EXPECT_FALSE(IsShown("Canvas/Result/Ranking")) << "a dead player reads why instead of the ranking";
    const float clock = Level()->LevelTimeCounter();
    Play(1);
    EXPECT_FLOAT_EQ(Level()->LevelTimeCounter(), clock) << "the clock stops with the decision";
    EXPECT_EQ(CommittedInt(GameManager::IOKey_CurLevelLogicalIndex), 1);
}

// Every opponent starts heavier than the 0 kg player, so rank 1 can come only from the dead no
// longer counting ahead of the player.
TEST_F(LevelRoad, TheLastOpponentsDeathWinsAtOnceWithRankOne) {
    StartNormalLevel(0, {30, 20, 5});
    Play(3);
    Opponent(1)->Die();
    Opponent(2)->Die();
    EXPECT_TRUE(finishes.empty());
    // Drops the start event and whatever the first two deaths recorded, so the lists below belong
    // to the deciding death.
    ClearRecords();
    Opponent(3)->Die();
    EXPECT_EQ(finishes, std::vector<bool>{true});
    EXPECT_GT(Level()->LevelTimeCounter(), 20.0f) << "before the clock runs out";
    EXPECT_EQ(TextOf("Canvas/Result/Win/Sentence"), "Nice! You finished rank #1 with 0kg weight.");
    EXPECT_EQ(Analytics(), std::vector<std::string>{"complete Level_2"});
    EXPECT_TRUE(ContainsRun(Sounds(), {"yay", "confetti"}));
    EXPECT_TRUE(ContainsRun(Pulses(), {HapticKind::MediumImpact}));
}

// Stored progress 75 towards an ordinary hat: this win completes it. The hat is unlocked when
// the bar has filled, and Claim loads the next level, built anew and made active.
TEST_F(LevelRoad, TheWinButtonLeadsThroughTheHatScreenToTheNextLevel) {
    Store::SetInt(SkinManager::IO_NextHatProgressPercent, 75);
    StartNormalLevel(0, {5, 5});
    std::vector<std::string> unlocked;
    // The store is checked inside the callback, the one place that shows both values were
    // committed before listeners heard of the hat.
    SkinManager::Instance()->Event_HatUnlocked.Subscribe([&](HatInfo* hat) {
        unlocked.push_back(hat->HatName);
        EXPECT_EQ(CommittedInt(SkinManager::IO_CurrentHatIndex), 1) << "stored before the event";
        EXPECT_EQ(CommittedInt(SkinManager::IO_NextHatProgressPercent), 0);
    });
    KillAllOpponents();
    // The Ref turns false once its object is destroyed, which is how the test later sees that the
    // old scene has gone.
    Ref<LevelController> oldLevel = Level();
    ClearRecords();

    Press(LevelButtons::WinNextX, LevelButtons::WinNextY);
    EXPECT_FALSE(IsShown("Canvas/Result"));
    EXPECT_TRUE(IsShown("Canvas/Hat"));
    EXPECT_EQ(TextOf("Canvas/Hat/Bonus"), "Hat number 1");
    EXPECT_FALSE(IsShown("Canvas/Hat/Claim")) << "the button waits for the bar";
    Play(2.3f);
    EXPECT_EQ(TextOf("Canvas/Hat/Percent"), "100 %");
    EXPECT_EQ(TextOf("Canvas/Hat/Claim/Caption"), "Claim");
    EXPECT_EQ(unlocked, std::vector<std::string>{"Hat1"});
    EXPECT_EQ(SkinManager::Instance()->CurrentHatIndex(), 1);
    EXPECT_EQ(CommittedInt(GameManager::IOKey_CurLevelLogicalIndex), 1)
        << "the level moves on only with Claim";

    Press(LevelButtons::ClaimX, LevelButtons::ClaimY);
    EXPECT_EQ(CommittedInt(GameManager::IOKey_CurLevelLogicalIndex), 2) << "stored at once";
    // The new index had to be in the store before this frame; the exchange of the scenes is judged
    // only after it.
    Frames(1);
    EXPECT_FALSE(oldLevel) << "the old level scene has gone";
    ASSERT_NE(Level(), nullptr);
    EXPECT_EQ(Level()->State(), State::NotStarted) << "a new level";
    EXPECT_EQ(Level()->GetSceneObject().GetScene(), SceneManager::GetActiveScene());
    EXPECT_EQ(SceneManager::GetActiveScene()->Index(), NormalScene);
    // The retry test reads 1.0 for logical index 1, so 1.5 tells the second record from the first.
    EXPECT_FLOAT_EQ(Level()->AIOutOfSightFatCoef(), 1.5f) << "level 2 plays the second record";
    EXPECT_TRUE(Analytics().empty()) << "nothing is reported for leaving a level";
    EXPECT_EQ(CommittedInt(SkinManager::IO_CurrentHatIndex), 1);
}

// At 5 kg the player is fourth behind 30, 20 and 10, so running out the clock loses and brings up
// the retry button.
TEST_F(LevelRoad, TheRetryButtonReloadsTheSameLevel) {
    StartNormalLevel(5, {30, 20, 10, 1});
    Play(30.1f);
    ASSERT_EQ(finishes, std::vector<bool>{false});
    Ref<LevelController> oldLevel = Level();
    // Cleared before the press, so the empty lists at the end show that a reload reports, plays
    // and pulses nothing.
    ClearRecords();
    Press(LevelButtons::FailNextX, LevelButtons::FailNextY);
    Frames(1);
    EXPECT_FALSE(oldLevel);
    ASSERT_NE(Level(), nullptr);
    EXPECT_EQ(Level()->State(), State::NotStarted);
    EXPECT_EQ(SceneManager::GetActiveScene()->Index(), NormalScene);
    EXPECT_FLOAT_EQ(Level()->AIOutOfSightFatCoef(), 1.0f) << "the same record";
    EXPECT_EQ(CommittedInt(GameManager::IOKey_CurLevelLogicalIndex), 1);
    EXPECT_TRUE(Analytics().empty());
    EXPECT_TRUE(Sounds().empty());
    EXPECT_TRUE(Pulses().empty());
}

// expectedLevel is the stored logical index after both presses, starting from 1: a win moves it to
// 2, and 3 would mean that both presses counted. A retry leaves it at 1.
struct DoublePressCase {
    const char* name;
    bool win;
    int expectedLevel;
};

class LevelRoadDoublePress : public LevelRoad, public ::testing::WithParamInterface<DoublePressCase> {};

// Two fingers on the button in one frame: one level change, not a skipped level or a scene
// loaded twice.
TEST_P(LevelRoadDoublePress, ChangesTheLevelOnce) {
    const DoublePressCase& c = GetParam();
    // With no hats to win, the win button leads straight to the next level instead of through the
    // hat screen and Claim.
    MainSceneLayout noHats;
    noHats.hats.clear();
    StartNormalLevel(c.win ? 50.0f : 5.0f, {30, 20, 10, 1}, noHats);
    if (c.win)
        KillAllOpponents();
    else
        Play(30.1f);
    ASSERT_EQ(finishes, std::vector<bool>{c.win});
    int loads = 0;
    // Subscribed after the level is up, so the loads of the start are not counted.
    SceneManager::SceneLoaded().Subscribe([&](Scene*, SceneLoadMode) { ++loads; });
    int raised = 0;
    WinLoseView* result = FindObjectOfType<WinLoseView>();
    (c.win ? result->Event_BtnWinNextClick : result->Event_BtnFailNextClick).Subscribe([&] { ++raised; });
    // Captures from here on, so the error check covers the presses and the level change alone.
    LogCapture quiet;
    if (c.win)
        Press(LevelButtons::WinNextX, LevelButtons::WinNextY, 2);
    else
        Press(LevelButtons::FailNextX, LevelButtons::FailNextY, 2);
    // Several frames, so that a second load requested by the second press would have time to show
    // up.
    Frames(3);
    // The view raises its event for both presses, so the second one has to be ignored by whoever
    // handles the event.
    EXPECT_EQ(raised, 2) << "the screen passes on every press";
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(CommittedInt(GameManager::IOKey_CurLevelLogicalIndex), c.expectedLevel);
    // The message is evaluated only when the check fails, and then the list has a first entry to
    // read.
    EXPECT_TRUE(quiet.Errors().empty()) << quiet.Errors().front();
    ASSERT_NE(Level(), nullptr);
    EXPECT_EQ(Level()->State(), State::NotStarted);
}

INSTANTIATE_TEST_SUITE_P(Flow, LevelRoadDoublePress,
                         ::testing::Values(DoublePressCase{"WinNext", true, 2},
                                           DoublePressCase{"Retry", false, 1}),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
