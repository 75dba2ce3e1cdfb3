// The tutorial's lessons on a small tutorial scene: its state table, the handlers, the sinking
// walls, the hand-over to the real level, and lessons that have nothing left to do.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TutorialWorld.h"
#include "game/characters/PlayerCharacter.h"
#include "game/flow/LevelController.h"
#include "game/food/FightArea.h"
#include "game/food/Food.h"
#include "game/hud/CharacterUI.h"
#include "game/opponents/AICharacter.h"
#include "game/tutorial/MainTutorialManager.h"
#include "platform/Button.h"
#include "platform/Physics.h"
#include "platform/Transform.h"

namespace {

// The tutorial's own pieces; `tutorialFields` replaces the lists of foods, characters and walls.
std::string TutorialObjects(const std::string& tutorialFields) {
    // Everything here is wired by path, so a renamed object needs its references renamed too.
    // TutorialRoot, TutorialGround, TutView and Finger start inactive, so a test that finds them
    // shown knows the tutorial switched them on.
    std::string y = R"(  - name: Analytics
    components: [{type: VelmoraAnalytics}]
  - name: UI
    components:
      - type: UIManager
        CharUIRootTr: UI/Labels
        FingerMoveView: UI/Finger
    children:
      - name: Labels
      - name: Finger
        active: false
        components: [{type: FingerMoveView}]
      - name: TutView
        active: false
        components:
          - type: TutorialView
            _items: [UI/TutView/I0, UI/TutView/I1, UI/TutView/I2]
            _btnStart: UI/TutView/I2/Start
        children:
          - {name: I0, components: [{type: TutorialUIItem}]}
          - {name: I1, components: [{type: TutorialUIItem}]}
          - name: I2
            components: [{type: TutorialUIItem}]
            children:
              - {name: Start, components: [{type: Button}]}
  - {name: Start, position: [2, 0, 0]}
  - name: TutorialRoot
    active: false
    children:
      - {name: W1}
      - {name: W2}
      - {name: WBeforeGiants}
      - {name: W3}
      - {name: ThirdA, position: [0, -3, 0]}
      - {name: ThirdB}
  - {name: TutorialGround, active: false}
  - {name: ClosingWall}
  - name: Arena
    position: [0, 0, -30]
    components:
      - type: FightArea
        _groundCollider: Arena/Floor
        _initialFoodCount: 0
    children:
      - name: Floor
        components: [{type: BoxCollider, size: [10, 1, 10], layer: Ground}]
)";
    // Both zones are centred at y 1 and are 2 high, so they reach down to y 0, where Touch puts
    // the player.
    y += TutorialWorld::ZoneEntry("RushZone", {30, 1, 0}, {2, 2, 2});
    y += TutorialWorld::ZoneEntry("LastZone", {40, 1, 0}, {2, 2, 2});
    // The manager's entry comes last because its lesson fields are open-ended text. That text must
    // be indented by eight spaces and end in a newline, since Setup appends the next object right
    // behind it.
    return y + TutorialWorld::ManagerEntry("UI/TutView", tutorialFields);
}

// Other and Rival are built by Setup but stand in none of these lists, so the tests can show that
// unlisted food and characters do not count towards a lesson.
constexpr const char* AllLessons = R"(        _foodsToEat: [T1, T2]
        _thirdPartWalls: [TutorialRoot/ThirdA, TutorialRoot/ThirdB]
        _charsToKill: [R1, R2]
        _charsToKillInSugarRush: [G1]
)";

// There is no SetUp override: each test calls Setup itself with the wiring it needs, and both
// pointers below stay null until then.
class Tutorial : public TutorialWorld {
protected:
    // `drop` names fields of the tutorial's wiring to leave out.
    // `closingWall` replaces the closing wall's entry (a bare object unless given).
    void Setup(const std::string& tutorialFields = AllLessons, const std::vector<std::string>& drop = {},
               const std::string& closingWall = {}) {
        AddFoodTemplates();
        AddLabelTemplate();
        const std::string labelled = Labelled();
        std::string objects = TutorialObjects(tutorialFields);
        if (!closingWall.empty()) {
            // This must match the entry in TutorialObjects letter for letter. If it did not, find
            // would answer npos and replace would throw std::out_of_range.
            const std::string bare = "  - {name: ClosingWall}\n";
            objects.replace(objects.find(bare), bare.size(), closingWall);
        }
        for (const std::string& field : drop) {
            // The colon keeps a field from matching a longer name that begins the same way:
            // "_charsToKill:" does not match "_charsToKillInSugarRush:". Only the first match is
            // removed, and only its one line, so a dropped field must have its whole value on that
            // line.
            const size_t at = objects.find(field + ":");
            // An ASSERT leaves only the function it stands in and needs that function to return
            // void, as Setup does.
            ASSERT_NE(at, std::string::npos) << field;
            const size_t lineStart = objects.rfind('\n', at) + 1;
            objects.erase(lineStart, objects.find('\n', at) + 1 - lineStart);
        }
        // The three foods lie well away from Start at {2, 0, 0}, so the tests decide when each is
        // eaten by calling CollectMe.
        objects += FoodEntry("Apple", "T1", {10, 0.5f, 5}, "_isTutorialFood: true");
        objects += FoodEntry("Apple", "T2", {12, 0.5f, 5}, "_isTutorialFood: true");
        objects += FoodEntry("Apple", "Other", {14, 0.5f, 5}, "_isTutorialFood: true");
        // The fat of 20 is there to be undone: the activation test expects 0, which would prove
        // nothing if the player started empty.
        objects +=
            CharacterEntry("Player", "PlayerCharacter", {-5, 0, 10}, labelled + "        _initialFat: 20\n");
        // Rival waits in the real level's arena.
        for (const char* name : {"R1", "R2", "G1", "Rival"})
            objects += CharacterEntry(name, "AICharacter", {20, 0, name[0] == 'G' ? -10.0f : 10.0f},
                                      labelled + "        _isTutorialCharacter: true\n");
        // With _autoStart off the level waits, so the tests can tell the tutorial's hand-over from
        // a level that started by itself. The singletons are fetched only after this call because
        // it creates them.
        BuildLevel(
            LevelYaml(objects, "Apple", "        _isTutorialLevel: true\n        _autoStart: false\n"));
        tutorial = MainTutorialManager::Instance();
        player = PlayerCharacter::Instance();
        ASSERT_NE(tutorial, nullptr);
    }
    // Finds the first object of that name, and has to reach inactive ones too, since Shown is
    // asked about hidden objects. Callers use the result unchecked, so the name must exist in the
    // scene.
    SceneObject* Object(const char* name) {
        SceneObject* found = nullptr;
        for (SceneObject* root : host.World().DefaultScene()->RootObjects())
            root->VisitSubtree(true, [&](const SceneObject& o) {
                // The test of found matters even though the walk stops at a match: the outer loop
                // still goes on to the later roots and must not replace the first hit.
                if (o.Name() == name && !found) found = const_cast<SceneObject*>(&o);
                return !found;
            });
        return found;
    }
    bool Shown(const char* name) { return Object(name)->ActiveSelf(); }
    AICharacter* Opponent(const char* name) { return Find<AICharacter>(name); }
    // Moves the player straight into a zone instead of walking it there. The zones' centres are at
    // y 1, so taking 1 off puts it on the ground: RushZone at {30, 1, 0} gives {30, 0, 0}. The
    // physics frames let the trigger notice the overlap before the caller checks the state.
    void Touch(const char* zone) {
        player->GetTransform().SetPosition(Object(zone)->GetTransform().Position() - Vec3{0, 1, 0});
        host.PhysicsFrames(2);
    }

    MainTutorialManager* tutorial = nullptr;
    PlayerCharacter* player = nullptr;
};

TEST_F(Tutorial, ActivationSetsThePlayerUpAndOpensTheFirstLesson) {
    Setup();
    EXPECT_TRUE(tutorial->IsActivated()) << "handed over by the level controller";
    EXPECT_EQ(tutorial->State(), TS::FirstPart);
    EXPECT_EQ(player->CurrentFatAmount(), 0.0f) << "the player's initial fat is undone";
    // Setup placed the player at {-5, 0, 10}, so standing near Start shows that activation moved
    // it.
    EXPECT_LT((player->GetTransform().Position() - Vec3{2, 0, 0}).Length(), 0.1f);
    ASSERT_NE(player->CharUI(), nullptr) << "the player's label is made first";
    EXPECT_FALSE(player->CharUI()->ShowsSugarRushBar());
    EXPECT_TRUE(Shown("TutView"));
    EXPECT_TRUE(Shown("I0"));
    EXPECT_FALSE(Shown("I1"));
    EXPECT_TRUE(Shown("Finger"));
    EXPECT_TRUE(Shown("TutorialRoot"));
    EXPECT_TRUE(Shown("TutorialGround"));
    EXPECT_FALSE(Shown("ClosingWall"));
    EXPECT_EQ(DesignEvents("TutorialStart"), 1);
    player->Event_Move.Raise();
    EXPECT_FALSE(Shown("Finger")) << "the first move hides the finger";
    tutorial->ActivateIt();
    EXPECT_EQ(DesignEvents("TutorialStart"), 1) << "activation runs once";
}

// Each step is forced by a direct call (CollectMe, Die, Touch, SetSugarRushFat), and the state is
// mostly checked right after it, so those transitions have to happen within the call. Frames are
// run where a wall must sink.
TEST_F(Tutorial, EveryLessonInTurnToTheStartButton) {
    Setup();
    // Food of the first section, in any order; other food changes nothing.
    Find<Food>("Other")->CollectMe(player);
    EXPECT_TRUE(Shown("I0"));
    Find<Food>("T2")->CollectMe(player);
    EXPECT_FALSE(Shown("I0")) << "the hint goes with the first food";
    EXPECT_EQ(tutorial->State(), TS::FirstPart);
    Find<Food>("T1")->CollectMe(player);
    EXPECT_EQ(tutorial->State(), TS::Ram_Intro);

    // The wall sinks 3 per second to -6: gone in the frame that takes it there.
    Ref<SceneObject> w1 = Object("W1");
    // At 0.1 s a frame the wall drops 0.3, so the 6 units from y 0 take 20 frames. The Ref turns
    // false once its object is destroyed, which a plain pointer could not show.
    EXPECT_EQ(FramesUntil(TS::Ram_WaitForKillingOpponent, 0.1f), 20);
    EXPECT_FALSE(w1) << "destroyed once sunk";
    EXPECT_TRUE(Shown("I1"));
    for (const char* name : {"R1", "R2"}) {
        ASSERT_NE(Opponent(name)->CharUI(), nullptr) << name;
        // Child 1 is RamHint and child 0 is RushHint, by their order in the TutorialLabel
        // template.
        EXPECT_TRUE(Opponent(name)->CharUI()->GetTransform().Child(1)->GetSceneObject().ActiveSelf())
            << "the ramming hint on " << name;
    }
    // Killed in the reverse of the list's order: the lesson ends with the last death, whichever
    // opponent that is.
    Opponent("R2")->Die();
    EXPECT_EQ(tutorial->State(), TS::Ram_WaitForKillingOpponent);
    Opponent("R1")->Die();
    EXPECT_EQ(tutorial->State(), TS::Ram_ExitWallDown);
    // The lower bound also rejects the -1 that FramesUntil gives when the state is not reached.
    EXPECT_GE(FramesUntil(TS::SugarRush_WaitingForPlayerEnter), 19);

    Ref<SceneObject> beforeGiants = Object("WBeforeGiants");
    Touch("RushZone");
    EXPECT_EQ(tutorial->State(), TS::SugarRush_WaitingForEatingFoods);
    EXPECT_FLOAT_EQ(Opponent("G1")->GetTransform().LocalScale().x, 2.0f) << "the giant";
    EXPECT_TRUE(player->IsSugarRushConstant());
    EXPECT_TRUE(player->CharUI()->ShowsSugarRushBar());
    EXPECT_TRUE(player->CharUI()->GetTransform().Child(0)->GetSceneObject().ActiveSelf()) << "rush hint";
    host.Frame(0.02f);
    EXPECT_TRUE(beforeGiants) << "the wall before the giants stays until the rush starts";
    player->SetSugarRushFat(10000);
    EXPECT_EQ(tutorial->State(), TS::SugarRush_WaitingForKillingEnemy);
    EXPECT_FALSE(player->CharUI()->GetTransform().Child(0)->GetSceneObject().ActiveSelf());
    // One short frame is enough here, so this wall is removed rather than sunk: sinking 6 units at
    // 3 per second would take 2 s.
    host.Frame(0.02f);
    EXPECT_FALSE(beforeGiants);
    // 500 frames of 0.02 s are 10 s of rush.
    host.Frames(500, 0.02f);
    EXPECT_TRUE(player->IsSugarRushActive()) << "the rush does not run out while a giant lives";
    Opponent("G1")->Die();
    EXPECT_FALSE(player->IsSugarRushConstant());
    EXPECT_EQ(tutorial->State(), TS::SugarRush_ExitWallDown);
    ASSERT_GE(FramesUntil(TS::MainGame_WaitForPlayerCommingToTrigger), 0);

    Touch("LastZone");
    EXPECT_EQ(tutorial->State(), TS::MainGame_Intro);
    // ThirdA starts 3 lower than ThirdB: the state waits for the last one.
    EXPECT_EQ(FramesUntil(TS::MainGame_ShowLastUI, 0.1f), 20);
    EXPECT_TRUE(Shown("I2"));
    EXPECT_FALSE(player->CanMove());

    // These two checks are the "before" half of those after the click: the level has not started,
    // and Rival, who is in no lesson, has no label yet.
    EXPECT_FALSE(LevelController::Instance()->IsStarted());
    EXPECT_EQ(Opponent("Rival")->CharUI(), nullptr);
    Find<Button>("Start")->Click();
    EXPECT_EQ(tutorial->State(), TS::Finished);
    EXPECT_EQ(DesignEvents("TutorialFinish"), 1);
    EXPECT_TRUE(LevelController::Instance()->IsStarted());
    EXPECT_TRUE(Find<FightArea>("Arena")->IsActivated());
    EXPECT_NE(Opponent("Rival")->CharUI(), nullptr) << "every living character is labelled";
    EXPECT_TRUE(player->CanMove());
    EXPECT_TRUE(Shown("ClosingWall"));
    EXPECT_TRUE(Shown("Finger"));
    EXPECT_FALSE(Shown("I2"));
    // A second click would send a second TutorialFinish if the handler were still subscribed.
    Find<Button>("Start")->Click();
    EXPECT_EQ(DesignEvents("TutorialFinish"), 1) << "the button listens once";
}

// Leaves out _thirdPartWalls altogether and kills the opponents before their lessons begin, so
// states that normally wait for an event have to notice that it has already happened.
TEST_F(Tutorial, LessonsWithNothingLeftToDoPassAtOnce) {
    // No food to eat, no wall in front of anything, and every opponent already gone.
    Setup("        _foodsToEat: []\n        _charsToKill: [R1]\n        _charsToKillInSugarRush: [G1]\n");
    EXPECT_EQ(tutorial->State(), TS::Ram_Intro) << "an empty food list ends the first lesson";
    Opponent("R1")->Die();
    Opponent("G1")->Die();
    // All 20 frames belong to W1. The state that waits for the kill is passed in the same frame
    // the wall is gone, so it adds none.
    EXPECT_EQ(FramesUntil(TS::Ram_ExitWallDown), 20) << "the wall sinks, and no opponent is left to ram";
    ASSERT_GE(FramesUntil(TS::SugarRush_WaitingForPlayerEnter), 0);
    Touch("RushZone");
    // The rush itself must still be started; only the kill after it falls away.
    player->SetSugarRushFat(10000);
    EXPECT_EQ(tutorial->State(), TS::SugarRush_ExitWallDown) << "no giant left to kill";
    EXPECT_FALSE(player->IsSugarRushConstant());
    ASSERT_GE(FramesUntil(TS::MainGame_WaitForPlayerCommingToTrigger), 0);
    Touch("LastZone");
    host.Frame(0.02f);
    EXPECT_EQ(tutorial->State(), TS::MainGame_ShowLastUI) << "no third-part walls: the first frame";
}

// Wherever the player stands when the start button shows, the closing wall that rises behind it
// on START leaves it inside the arena: a player on the lessons' side, or across the wall's line, is
// brought just clear of the wall on the arena's side; a player already inside stays where it is.
// The wall here runs along z with the arena on its +x side (the real tutorial's runs along x).
struct Standing {
    // Becomes part of the test's name, so GoogleTest needs it unique and made of letters, digits
    // and underscores.
    const char* name;
    float x;
    bool broughtIn;
};

class TutorialClosingWall : public Tutorial, public ::testing::WithParamInterface<Standing> {};

// The wall is 1 thick and centred at x -2, so it covers -2.5 to -1.5. That puts -10 on the
// lessons' side, -2 in the wall itself and 6 clear of it on the arena's side.
INSTANTIATE_TEST_SUITE_P(Where, TutorialClosingWall,
                         ::testing::Values(Standing{"OnTheLessonsSide", -10.0f, true},
                                           Standing{"AcrossTheWallsLine", -2.0f, true},
                                           Standing{"InsideAlready", 6.0f, false}),
                         [](const ::testing::TestParamInfo<Standing>& standing) {
                             return std::string(standing.param.name);
                         });

// Plays the lessons quickly up to the last gate, puts the player at the tested spot while the gate
// sinks, and checks its place when the button shows and again after START.
TEST_P(TutorialClosingWall, TheStartButtonShowsWithThePlayerInsideTheClosingWall) {
    Setup(
        "        _foodsToEat: []\n        _charsToKill: [R1]\n        _charsToKillInSugarRush: [G1]\n"
        "        _thirdPartWalls: [TutorialRoot/ThirdB]\n",
        {},
        "  - {name: ClosingWall, position: [-2, 1, 0], components: [{type: BoxCollider, size: [1, 2, 60], "
        "layer: Wall}]}\n");
    Opponent("R1")->Die();
    Opponent("G1")->Die();
    ASSERT_GE(FramesUntil(TS::SugarRush_WaitingForPlayerEnter), 0);
    Touch("RushZone");
    player->SetSugarRushFat(10000);
    ASSERT_GE(FramesUntil(TS::MainGame_WaitForPlayerCommingToTrigger), 0);
    Touch("LastZone");
    // ThirdB is listed in this wiring to make this state last: with no third-part wall it would
    // pass in one frame, before the player could be moved.
    ASSERT_EQ(tutorial->State(), TS::MainGame_Intro);
    // Where the player has gone while the gate sinks.
    const Vec3 at{GetParam().x, 0.0f, 7.0f};
    player->GetTransform().SetPosition(at);
    ASSERT_GE(FramesUntil(TS::MainGame_ShowLastUI), 0);
    const Bounds wall = Object("ClosingWall")->GetComponent<BoxCollider>()->WorldBounds();
    const Vec3 now = player->GetTransform().Position();
    // The near edge of the player's capsule is measured, not its centre, so the body as a whole
    // has to be clear: its lowest x should be -1.5 plus InsideClearance.
    if (GetParam().broughtIn)
        EXPECT_NEAR(player->GetComponent<CapsuleCollider>()->WorldBounds().Min().x,
                    wall.Max().x + MainTutorialManager::InsideClearance, 0.05f)
            << "just clear of the wall on the arena's side";
    else
        EXPECT_NEAR(now.x, at.x, 0.05f) << "left where it stood";
    EXPECT_NEAR(now.z, at.z, 0.05f) << "moved only across the wall";
    Find<Button>("Start")->Click();
    // Gives the risen wall time to push on the player, so an overlap would show as a shift to the
    // wrong side.
    host.PhysicsFrames(5);
    EXPECT_GT(player->GetComponent<CapsuleCollider>()->WorldBounds().Min().x, wall.Max().x)
        << "after START, still inside the wall";
}

// Drops the two zones and the button from the wiring and lists no opponents or third-part walls.
// Only the rush still needs a push from the test.
TEST_F(Tutorial, MissingZonesAndButtonDoNotStopTheTutorial) {
    Setup("        _foodsToEat: []\n", {"_sugarRushStartTrigger", "_mainGameStartTrigger", "_btnStart"});
    ASSERT_GE(FramesUntil(TS::SugarRush_WaitingForEatingFoods), 0) << "no zone to enter: passed";
    player->SetSugarRushFat(10000);
    // FramesUntil looks only between frames, so states passed within one frame go unseen. Reaching
    // Finished without a click shows that the missing button is not waited for.
    ASSERT_GE(FramesUntil(TS::Finished), 0) << "no zone, no walls, no button: the level starts";
    EXPECT_TRUE(LevelController::Instance()->IsStarted());
    EXPECT_TRUE(player->CanMove()) << "not left stopped";
    EXPECT_EQ(DesignEvents("TutorialFinish"), 1);
}

}  // namespace
