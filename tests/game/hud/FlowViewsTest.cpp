// The level's screens on a level scene: ranking rows and the player's row, the clock and its
// alert display, the hat progress screen's timed fill.
#include <gtest/gtest.h>

#include "game/characters/Character.h"
#include "game/characters/PlayerCharacter.h"
#include "game/flow/FlowWorld.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelController.h"
#include "game/hud/FoodFever.h"
#include "game/hud/HatProgressView.h"
#include "game/hud/RankingView.h"
#include "game/hud/ShowDown.h"
#include "game/hud/TimerView.h"
#include "game/hud/UIManager.h"
#include "game/progression/HatInfo.h"
#include "platform/Animation.h"
#include "platform/Image.h"
#include "platform/Store.h"
#include "platform/Text.h"

namespace {

// Reads the level's canvas through object paths such as Canvas/Ranking/Row0, so the tests compare
// texts, colours and active states rather than the views' own fields.
class FlowViews : public FlowWorld {
protected:
    // The level index goes into the store before the scene is registered and started, so it is in
    // place for anything that reads it at start-up. The closing ASSERT leaves only this helper
    // when it fails; the calling test still runs on.
    void StartLevel(LevelSceneLayout level = {}) {
        Store::SetInt(GameManager::IOKey_CurLevelLogicalIndex, 1);
        Register({}, level);
        Start();
        Frames(1);
        ASSERT_NE(Level(), nullptr);
    }
    UIManager& Ui() const { return *UIManager::Instance(); }
    // "#2 Player 10kg bold" for an active row, "-" for an inactive one.
    std::string Row(const std::string& row) const {
        const std::string path = "Canvas/Ranking/" + row;
        // An inactive row returns before its texts are read, so whatever it still holds cannot
        // affect a comparison.
        if (!IsShown(path)) return "-";
        const Text* name = LevelObject(path + "/Name")->GetComponent<Text>();
        return TextOf(path + "/Rank") + " " + name->GetText() + " " + TextOf(path + "/Fat") +
               (name->Bold() ? " bold" : "");
    }
    // The fourth entry is the extra row, which is used only while the player is alive and ranked
    // below third.
    std::vector<std::string> Rows() const {
        return {Row("Row0"), Row("Row1"), Row("Row2"), Row("PlayerRow")};
    }
    // Opponents count from 1: with opponentFats {50, 40, 30}, NameOf(1) is the one weighing 50.
    std::string NameOf(int opponent) const { return Opponent(opponent)->CharacterName(); }
};

TEST_F(FlowViews, TheRankingShowsTheTopThreeAndThePlayerBelowThem) {
    LevelSceneLayout level;
    level.playerFat = 10;
    // Two opponents weigh less than the player's 10, which puts the player 4th of six. Those two
    // appear in no row.
    level.opponentFats = {50, 40, 30, 5, 1};
    StartLevel(level);
    // After the first move the rows are on screen without a Show call; the other ranking tests
    // skip the move and call Show themselves.
    FirstMove();
    EXPECT_EQ(Rows(), (std::vector<std::string>{"#1 " + NameOf(1) + " 50kg", "#2 " + NameOf(2) + " 40kg",
                                                "#3 " + NameOf(3) + " 30kg", "#4 Player 10kg bold"}));
    // 45.9 ranks between 50 and 40 and is displayed as 45, so the weight is cut, not rounded. No
    // frame runs before the check, so the rows have to follow within the SetFat call itself.
    PlayerCharacter::Instance()->SetFat(45.9f);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"#1 " + NameOf(1) + " 50kg", "#2 Player 45kg bold",
                                                "#3 " + NameOf(2) + " 40kg", "-"}))
        << "ranked 2nd the player has a top row, the extra row goes";
    // Row1 belonged to opponent 2 a moment ago. The larger font and the player's colours must
    // therefore move with the player, while Row0 keeps the plain size of 20 and its opponent's own
    // colour.
    const Text* name = LevelObject("Canvas/Ranking/Row1/Name")->GetComponent<Text>();
    EXPECT_FLOAT_EQ(name->FontSize(), 26.0f);
    EXPECT_EQ(LevelObject("Canvas/Ranking/Row1/BG")->GetComponent<Image>()->Color(),
              (Rgba{0.1f, 0.3f, 0.9f, 1}));
    EXPECT_EQ(LevelObject("Canvas/Ranking/Row1/Rank")->GetComponent<Text>()->Color(), (Rgba{1, 0.9f, 0, 1}));
    EXPECT_EQ(LevelObject("Canvas/Ranking/Row0/Name")->GetComponent<Text>()->Color(), Opponent(1)->UIColor());
    EXPECT_FLOAT_EQ(LevelObject("Canvas/Ranking/Row0/Name")->GetComponent<Text>()->FontSize(), 20.0f);

    // Far more than the 45.9 the player has, so the player dies and the level is decided. The
    // opponents close up, and the third one returns to Row2.
    PlayerCharacter::Instance()->RemoveFat(1000);
    Ui().RankingView->Show();  // the level hid it with the decision
    EXPECT_EQ(Rows(), (std::vector<std::string>{"#1 " + NameOf(1) + " 50kg", "#2 " + NameOf(2) + " 40kg",
                                                "#3 " + NameOf(3) + " 30kg", "-"}))
        << "a dead player has no row";
}

TEST_F(FlowViews, FewerThanThreeLivingLeaveRowsEmpty) {
    LevelSceneLayout level;
    // 12.9 is cut to 12, as above. With two characters alive the third row has nobody to show, and
    // the extra row stays away because the player already has a top row.
    level.playerFat = 12.9f;
    level.opponentFats = {20};
    StartLevel(level);
    Ui().RankingView->Show();
    EXPECT_EQ(Rows(),
              (std::vector<std::string>{"#1 " + NameOf(1) + " 20kg", "#2 Player 12kg bold", "-", "-"}));
}

// Shown twice, the ranking still listens once: one Hide stops its updates.
TEST_F(FlowViews, AHiddenRankingStopsFollowingEvenIfShownTwice) {
    LevelSceneLayout level;
    level.playerFat = 10;
    StartLevel(level);
    RankingView& ranking = *Ui().RankingView;
    ranking.Show();
    ranking.Show();
    ranking.Hide();
    ranking.GetSceneObject().SetActive(true);  // look at the rows without showing the view
    EXPECT_EQ(Row("Row0"), "#1 Player 10kg bold");
    // Either change would alter Row0 if the view still listened: the player would drop to 1 kg,
    // and opponent 2 with 33 kg would take first place. A subscription left over from the second
    // Show would be caught here.
    PlayerCharacter::Instance()->SetFat(1);
    Opponent(2)->SetFat(33);
    EXPECT_EQ(Row("Row0"), "#1 Player 10kg bold") << "no longer updated";
}

// A banner stands over the running level only: deciding the level takes a shown one away, and
// none comes after, so no result or hat screen has one over it.
TEST_F(FlowViews, BannersLeaveWhenTheLevelIsDecidedAndComeNoMore) {
    StartLevel();
    const auto shown = [&] { return std::pair{IsShown("Canvas/FoodFever"), IsShown("Canvas/ShowDown")}; };
    Ui().FoodFever->ComeAndGo();
    Ui().ShowDown->ComeAndGo();
    EXPECT_EQ(shown(), std::pair(true, true));
    EXPECT_TRUE(LevelObject("Canvas/ShowDown")->GetComponent<Animator>()->IsTriggerArmed("Show"));
    // No frame runs between the decision and the check, so the banners have to go during this
    // call.
    Level()->SetLevelFail();
    EXPECT_EQ(shown(), std::pair(false, false)) << "gone with the decision";
    // The first ComeAndGo may have left this trigger armed, as the check on the ShowDown animator
    // shows for that banner. Without the reset, the last expectation could not tell an old trigger
    // from one armed by the refused call.
    LevelObject("Canvas/FoodFever")->GetComponent<Animator>()->ResetTrigger("Show");
    Ui().FoodFever->ComeAndGo();
    Ui().ShowDown->ComeAndGo();
    EXPECT_EQ(shown(), std::pair(false, false)) << "none over the result";
    EXPECT_FALSE(LevelObject("Canvas/FoodFever")->GetComponent<Animator>()->IsTriggerArmed("Show"));
}

TEST_F(FlowViews, TheClockRoundsUpAndSwitchesToTheAlertBelowTenSeconds) {
    StartLevel();
    TimerView& timer = *Ui().TimerView;
    Animator* alert = LevelObject("Canvas/Timer/Big")->GetComponent<Animator>();
    // The rows run in order on one view, and the order matters. Exactly 10 leaves the alert off
    // and 9.99 turns it on, although both read 00:10. The last row goes back up to 12 and still
    // expects the alert, so once on it stays on. 75 reads 00:75: seconds are not carried into
    // minutes.
    const struct {
        float time;
        const char* text;
        bool alert;
    } rows[] = {{30, "00:30", false},  {75, "00:75", false},  {10.0f, "00:10", false}, {9.99f, "00:10", true},
                {9.2f, "00:10", true}, {4.5f, "00:05", true}, {0, "00:00", true},      {12, "00:12", true}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.time);
        timer.SetTime(r.time);
        EXPECT_EQ(TextOf("Canvas/Timer/Small"), r.text);
        EXPECT_EQ(LevelObject("Canvas/Timer/Big")->ActiveSelf(), r.alert);
        EXPECT_EQ(alert->GetBool(TimerView::AnimParam_Alert), r.alert);
        if (r.alert) {
            EXPECT_EQ(TextOf("Canvas/Timer/Big"), r.text) << "the alert clock follows once on";
        }
    }
}

// One run of the bar. The final percentage is start plus step, capped at 100, and the hat counts
// as unlocked when it reaches 100: 80 + 30 gives 100 and true. viewFields is pasted into the scene
// text, so its lines must carry the indentation of the view's other fields. The name becomes part
// of the test's name and must be unique, with letters and digits only.
struct HatFillCase {
    const char* name;
    int start, step;
    const char* viewFields;
    float frameTime;
    int finalPercent;
    bool unlocked;
    const char* caption;
};

class HatFill : public FlowViews, public ::testing::WithParamInterface<HatFillCase> {};

// The bar waits 0.2 s, moves for 2 s (or as the scene sets), then raises its event once and
// offers the button: "Claim" at a full bar, "Next" otherwise.
TEST_P(HatFill, CountsFromTheStoredProgressToTheNextStep) {
    const HatFillCase& c = GetParam();
    LevelSceneLayout level;
    level.hatViewExtra = c.viewFields;
    StartLevel(level);
    HatProgressView& view = *Ui().HatProgressView;
    std::vector<bool> done;
    // Subscribed before Show and Init, so that an event raised early would be recorded too.
    view.Event_ProgressDone.Subscribe([&](bool unlocked) { done.push_back(unlocked); });
    const HatInfo* hat = FindObjectOfType<HatInfo>(true);
    view.Show();
    view.Init(hat, c.start, c.step);
    view.Init(hat, 0, 90);  // a second Init changes nothing
    EXPECT_EQ(TextOf("Canvas/Hat/Percent"), std::to_string(c.start) + " %") << "the stored progress at once";
    EXPECT_FALSE(IsShown("Canvas/Hat/Claim"));
    std::vector<int> seen;
    // The limit only ends the loop if the event never comes: 400 frames of 0.02 s are 8 s, against
    // 2.2 s for the default delay and movement.
    for (int frame = 0; frame < 400 && done.empty(); ++frame) {
        host.Frame(c.frameTime);
        // Sampled after the frame, so the frame that raises the event is included and the last
        // entry is the percentage the bar rests at.
        seen.push_back(view.CurrentProgressPercentage());
    }
    EXPECT_EQ(done, std::vector<bool>{c.unlocked});
    EXPECT_EQ(seen.back(), c.finalPercent);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end())) << "the bar only rises";
    EXPECT_EQ(TextOf("Canvas/Hat/Percent"), std::to_string(c.finalPercent) + " %");
    EXPECT_FLOAT_EQ(LevelObject("Canvas/Hat/Fill")->GetComponent<Image>()->FillAmount(),
                    c.finalPercent / 100.0f);
    EXPECT_TRUE(IsShown("Canvas/Hat/Claim"));
    EXPECT_EQ(TextOf("Canvas/Hat/Claim/Caption"), c.caption);
    EXPECT_EQ(LevelObject("Canvas/Hat")->GetComponent<Animator>()->IsTriggerArmed("unlocked"), c.unlocked);
    Play(3);
    EXPECT_EQ(done.size(), 1u) << "raised once";
}

// The 5 s frame is longer than the whole 2 s movement: without a limit, 20 + 10 * 5 / 2 would give
// 45 instead of 30. A duration of 0 must go straight to the end value and not be divided by.
INSTANTIATE_TEST_SUITE_P(
    Flow, HatFill,
    ::testing::Values(HatFillCase{"HalfToThreeQuarters", 50, 25, "", 0.02f, 75, false, "Next"},
                      HatFillCase{"LastStepFillsTheBar", 75, 25, "", 0.02f, 100, true, "Claim"},
                      HatFillCase{"OneLongFrameEndsOnTheFinalPercent", 20, 10,
                                  "            initialDelay: 0\n", 5.0f, 30, false, "Next"},
                      HatFillCase{"NoDurationCompletesAtOnce", 40, 25,
                                  "            progressDuration: 0\n            initialDelay: 0\n", 0.02f, 65,
                                  false, "Next"},
                      HatFillCase{"AnOvershootShowsAFullBar", 80, 30, "", 0.02f, 100, true, "Claim"}),
    [](const auto& p) { return std::string(p.param.name); });

// The screen says what is being earned: the hat's name where the scene gives it a text, and its
// description; a second hat's Init changes neither.
TEST_F(FlowViews, InitPutsTheHatsNameAndDescriptionOnTheScreen) {
    LevelSceneLayout level;
    level.hatViewExtra = "            hatNameText: ./Name\n";
    StartLevel(level);
    HatProgressView& view = *Ui().HatProgressView;
    std::vector<const HatInfo*> hats;
    // Hats without a name are left out, since the check below needs a name to look for.
    for (const HatInfo* h : FindObjectsOfType<HatInfo>(true))
        if (!h->HatName.empty()) hats.push_back(h);
    // Fatal, because both hats[0] and hats[1] are used below.
    ASSERT_GE(hats.size(), 2u);
    view.Show();
    view.Init(hats[0], 0, 25);
    view.Init(hats[1], 0, 25);
    EXPECT_EQ(TextOf("Canvas/Hat/Name"), hats[0]->HatName);
    EXPECT_EQ(TextOf("Canvas/Hat/Bonus"), hats[0]->Description);
}

// Halfway through the movement, a percentage exactly between two goes to the even one.
TEST_F(FlowViews, TheBarMovesLinearlyAfterItsDelay) {
    StartLevel();
    HatProgressView& view = *Ui().HatProgressView;
    view.Show();
    // From 0 to 25 in 2 s the bar gains 12.5 % a second, counted from the end of the delay. The
    // first two frames use up exactly the 0.2 s of waiting, so the third starts the movement from
    // zero.
    view.Init(FindObjectOfType<HatInfo>(true), 0, 25);
    host.Frame(0.1f);
    host.Frame(0.1f);
    EXPECT_EQ(view.CurrentProgressPercentage(), 0) << "still waiting";
    host.Frame(0.1f);  // 0.1 s of movement: 1.25 %
    EXPECT_EQ(view.CurrentProgressPercentage(), 1);
    host.Frame(0.9f);  // 1 s: 12.5 %, to the even 12
    EXPECT_EQ(view.CurrentProgressPercentage(), 12);
}

}  // namespace
