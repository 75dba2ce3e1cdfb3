// The level controller's own rules on a level scene: arming and the first move, a clock of no
// length, a level decided before it started, the tutorial hand-over after every first-frame step,
// and a ranking that keeps equal fats in their order.
#include <gtest/gtest.h>

#include "FlowWorld.h"
#include "game/characters/Character.h"
#include "game/characters/PlayerCharacter.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelController.h"
#include "game/opponents/AICharacter.h"
#include "game/tutorial/MainTutorialManager.h"
#include "platform/Registry.h"
#include "platform/Store.h"
#include "platform/World.h"

namespace {

using State = LevelController::LevelState;

// Records, at its own first frame (after every other first-frame step), what the tutorial
// hand-over has done so far.
class TutorialWitness final : public Component {
public:
    static void Describe(TypeBuilder<TutorialWitness>& type) { type.ExecutionOrder(1000); }
    static inline int seenActivations = -1;
    static inline int seenStarts = -1;

protected:
    void OnFirstFrame() override {
        seenActivations = MainTutorialManager::Instance()->IsActivated() ? 1 : 0;
        seenStarts = LevelController::Instance()->IsStarted() ? 1 : 0;
    }
};
REGISTER_COMPONENT(TutorialWitness);

class LevelControllerRules : public FlowWorld {
protected:
    void StartLevel(LevelSceneLayout level, int logicalIndex = 1) {
        Store::SetInt(GameManager::IOKey_CurLevelLogicalIndex, logicalIndex);
        Register({}, level);
        Start();
        Frames(1);
        ASSERT_NE(Level(), nullptr);
    }
    std::vector<AICharacter*> Opponents() const { return FindObjectsOfType<AICharacter>(true); }
};

TEST_F(LevelControllerRules, TheLevelWaitsForTheFirstMoveThenStartsEverything) {
    LevelSceneLayout level;
    level.opponentType = "AICharacter";
    StartLevel(level);
    Play(40);
    EXPECT_EQ(Level()->State(), State::NotStarted);
    EXPECT_TRUE(Level()->IsStarted()) << "armed by itself on its first frame";
    EXPECT_FLOAT_EQ(Level()->LevelTimeCounter(), 30.0f) << "the clock does not run";
    EXPECT_TRUE(IsShown("Canvas/Finger"));
    EXPECT_FALSE(IsShown("Canvas/Timer"));
    EXPECT_EQ(TextOf("Canvas/Timer/Small"), "00:30") << "the full time shows from the creation";
    for (AICharacter* opponent : Opponents()) EXPECT_FALSE(opponent->IsAIStarted());
    EXPECT_TRUE(Analytics().empty());

    FirstMove();
    EXPECT_EQ(Level()->State(), State::Running);
    EXPECT_TRUE(Level()->IsLevelStarted());
    EXPECT_FALSE(IsShown("Canvas/Finger"));
    EXPECT_TRUE(IsShown("Canvas/Timer"));
    EXPECT_TRUE(IsShown("Canvas/Ranking"));
    ASSERT_EQ(Opponents().size(), 3u);
    for (AICharacter* opponent : Opponents()) EXPECT_TRUE(opponent->IsAIStarted());
    EXPECT_EQ(Analytics(), std::vector<std::string>{"start Level_2"});
    FirstMove();
    EXPECT_EQ(Analytics(), std::vector<std::string>{"start Level_2"}) << "only the first move starts";
}

class ClockOfNoLength : public LevelControllerRules, public ::testing::WithParamInterface<const char*> {};

TEST_P(ClockOfNoLength, DecidesOnTheFirstRunningFrame) {
    LevelSceneLayout level;
    level.playerFat = 50;
    level.controllerExtra = std::string("        _levelTime: ") + GetParam() + "\n";
    StartLevel(level);
    EXPECT_FLOAT_EQ(Level()->LevelTimeCounter(), 0.0f) << "the clock starts at 0";
    FirstMove();
    EXPECT_EQ(Level()->State(), State::Done);
    EXPECT_TRUE(Level()->IsShowDownActive());
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"airhorn", "crowd", "yay", "confetti"}));
    EXPECT_EQ(TextOf("Canvas/Result/Win/Sentence"), "Nice! You finished rank #1 with 50kg weight.");
    EXPECT_EQ(TextOf("Canvas/Timer/Big"), "00:00");
}

INSTANTIATE_TEST_SUITE_P(Flow, ClockOfNoLength, ::testing::Values("0", "-5"),
                         [](const auto& p) { return std::string(p.param[0] == '-' ? "Negative" : "Zero"); });

struct EarlyDecisionCase {
    const char* name;
    bool armedBeforeTheDecision;
};

class EarlyDecision : public LevelControllerRules, public ::testing::WithParamInterface<EarlyDecisionCase> {};

// The last opponent killed before the first move (as in the tutorial, whose level part then arms
// the level and lets the player move): the level is won and stays decided.
TEST_P(EarlyDecision, ALevelDecidedBeforeItStartedIsNotStartedAfterwards) {
    LevelSceneLayout level;
    level.controllerExtra = "        _autoStart: false\n";
    StartLevel(level);
    if (GetParam().armedBeforeTheDecision) Level()->StartIt();
    for (int k = 1; Opponent(k); ++k) Opponent(k)->Die();
    ASSERT_EQ(Level()->State(), State::Done);
    Level()->StartIt();
    PlayerCharacter::Instance()->SetCanMove(true);
    FirstMove();
    Play(1);
    EXPECT_EQ(Level()->State(), State::Done);
    EXPECT_FALSE(Level()->IsLevelStarted());
    EXPECT_EQ(Analytics(), std::vector<std::string>{"complete Level_2"});
    EXPECT_FALSE(IsShown("Canvas/Timer"));
    EXPECT_TRUE(IsShown("Canvas/Result/Win"));
}

INSTANTIATE_TEST_SUITE_P(Flow, EarlyDecision,
                         ::testing::Values(EarlyDecisionCase{"ArmedAfter", false},
                                           EarlyDecisionCase{"ArmedBefore", true}),
                         [](const auto& p) { return std::string(p.param.name); });

struct HandOverCase {
    const char* name;
    bool tutorialDone;
    bool activated;
    bool started;
};

class TutorialHandOver : public LevelControllerRules, public ::testing::WithParamInterface<HandOverCase> {};

// The tutorial level (its own scene, no auto start): the lessons, or straight to the level part
// when the tutorial was passed before. Either runs at the top of the controller's first frame
// step, after every object's first-frame step, so every character has registered by then.
TEST_P(TutorialHandOver, RunsOnceAfterEveryFirstFrameStep) {
    const HandOverCase& c = GetParam();
    if (c.tutorialDone) Store::SetInt(GameManager::IOKey_IsTutorialDone, 1);
    LevelSceneLayout tutorial = TutorialLayout();
    tutorial.moreObjects += "  - name: Witness\n    components:\n      - type: TutorialWitness\n";
    TutorialWitness::seenActivations = TutorialWitness::seenStarts = -1;
    Register({}, {}, tutorial);
    Start();
    Frames(2);
    ASSERT_NE(Level(), nullptr);
    EXPECT_TRUE(Level()->IsTutorialLevel());
    EXPECT_EQ(TutorialWitness::seenActivations, 0) << "not yet at the other objects' first frame";
    EXPECT_EQ(TutorialWitness::seenStarts, 0);
    EXPECT_EQ(MainTutorialManager::Instance()->IsActivated(), c.activated);
    EXPECT_EQ(Level()->IsStarted(), c.started);
    EXPECT_EQ(Level()->AliveChars().size(), 4u);
    Play(5);
    EXPECT_EQ(Level()->State(), State::NotStarted) << "the tutorial level never arms itself";
}

INSTANTIATE_TEST_SUITE_P(Flow, TutorialHandOver,
                         ::testing::Values(HandOverCase{"Lessons", false, true, false},
                                           HandOverCase{"PassedBefore", true, false, true}),
                         [](const auto& p) { return std::string(p.param.name); });

// Twenty opponents in three weight groups and the player: a fat change that leaves weights equal
// never reorders the equal ones, so the ranking rows do not flicker.
TEST_F(LevelControllerRules, EqualFatsKeepTheirOrderThroughEveryResort) {
    LevelSceneLayout level;
    level.playerFat = 10;
    level.opponentFats.clear();
    for (int k = 0; k < 20; ++k) level.opponentFats.push_back(static_cast<float>(10 * (k % 3)));
    StartLevel(level);
    const auto order = [&] {
        std::vector<const Character*> list;
        for (const Ref<Character>& c : Level()->AliveChars()) list.push_back(c.Get());
        return list;
    };
    const std::vector<const Character*> before = order();
    ASSERT_EQ(before.size(), 21u);
    for (int round = 0; round < 3; ++round)
        for (int k = 1; k <= 20; ++k) Opponent(k)->SetFat(Opponent(k)->CurrentFatAmount());
    EXPECT_EQ(order(), before);
    Opponent(7)->SetFat(30);  // from the 0 kg group to the top
    std::vector<const Character*> expected = before;
    expected.erase(std::find(expected.begin(), expected.end(), Opponent(7)));
    expected.insert(expected.begin(), Opponent(7));
    EXPECT_EQ(order(), expected) << "the heavier one moves up; the others keep their order";
    Opponent(7)->SetFat(20);
    EXPECT_EQ(order(), expected) << "down to the heaviest group's weight it stays at its head";
}

}  // namespace
