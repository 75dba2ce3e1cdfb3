// Scenario: the whole tutorial played by injected touches only, from the game manager's first
// load to the timed level running in the same scene, and a second run once it is done.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "TutorialWorld.h"
#include "game/characters/PlayerCharacter.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelController.h"
#include "game/food/Food.h"
#include "game/hud/CharacterUI.h"
#include "game/opponents/AICharacter.h"
#include "game/tutorial/MainTutorialManager.h"
#include "platform/Button.h"
#include "platform/RectTransform.h"
#include "platform/Scenes.h"
#include "platform/Store.h"
#include "runtime/core/RandomSource.h"
#include "runtime/input/InputFeed.h"
#include "support/TempStore.h"

namespace {

// The scene the run begins with. _tutorialLevelIndex 1 must match the index under which SetUp
// registers the tutorial scene; index 2 is not registered, so this test must not reach a normal
// level.
constexpr const char* Main = R"(scene: TestMain
index: 0
objects:
  - name: GameManager
    components:
      - type: GameManager
        _tutorialLevelIndex: 1
        _normalLevelIndex: 2
        _levelLoadInfo_Tutorial: GameManager/Tutorial
        _levelLoadInfos: [GameManager/Level1]
        _groundMaterials: [FloorMint]
        _wallMaterials: [WallCandy]
      - type: VelmoraAnalytics
    children:
      - {name: Tutorial, components: [{type: LevelLoadInfo, GroundMaterialIndex: 0, WallsMaterialIndex: 0, LevelDifficulty: 0.5}]}
      - {name: Level1, components: [{type: LevelLoadInfo, GroundMaterialIndex: 0, WallsMaterialIndex: 0, LevelDifficulty: 1}]}
)";

// A corridor 10 wide along +x in four sections, each closed by a wall that sinks:
//   x 0..9 the first food | 9..20 two opponents to ram | 20..40 the sugar-rush zone, its food,
//   a wall and the giant | 40..60 the last zone. The real level's arena lies south of it.
std::string Box(const std::string& name, Vec3 p, Vec3 size, const std::string& extra = "") {
    // snprintf cuts off anything beyond 399 characters, which would leave broken YAML, so keep
    // names and extra short.
    char text[400];
    // The six spaces make the line a child in a list that belongs to a top-level object. extra
    // lands inside the components list behind the collider, so it must begin with a comma.
    std::snprintf(
        text, sizeof text,
        "      - {name: %s, position: [%g, %g, %g], components: [{type: BoxCollider, size: [%g, %g, "
        "%g]}%s]}\n",
        name.c_str(), p.x, p.y, p.z, size.x, size.y, size.z, extra.c_str());
    return text;
}

// Unlike the Tutorial fixture, this one does its work in SetUp, and it only registers the scenes.
// They are built when something loads them.
class TutorialByTouches : public TutorialWorld {
protected:
    std::string TutorialScene() {
        const std::string wallLook = ", {type: ObjectCollision, _validTags: [Player, Opponent]}";
        std::string objects = R"(  - name: UI
    components:
      - {type: UIManager, CharUIRootTr: Canvas/Labels}
  - name: Canvas
    components:
      - {type: Canvas, referenceResolution: [1280, 720]}
      - {type: GameUICanvas, _canvas: .}
    children:
      - name: JoystickArea
        components:
          - {type: RectTransform, anchorMin: [0, 0], anchorMax: [1, 1], sizeDelta: [0, 0]}
          - {type: Image, color: [1, 1, 1, 0]}
          - type: JoystickRaycastChecker
      - name: Labels
        components: [{type: RectTransform}]
      - name: TutView
        active: false
        components:
          - {type: RectTransform, anchorMin: [0, 0], anchorMax: [1, 1], sizeDelta: [0, 0]}
          - type: TutorialView
            _items: [Canvas/TutView/I0, Canvas/TutView/I1, Canvas/TutView/I2]
            _btnStart: Canvas/TutView/I2/Start
        children:
          - {name: I0, components: [{type: RectTransform}, {type: TutorialUIItem}]}
          - {name: I1, components: [{type: RectTransform}, {type: TutorialUIItem}]}
          - name: I2
            components:
              - {type: RectTransform, anchorMin: [0, 0], anchorMax: [1, 1], sizeDelta: [0, 0]}
              - type: TutorialUIItem
            children:
              - name: Start
                components:
                  - {type: RectTransform, anchorMin: [1, 1], anchorMax: [1, 1], pivot: [1, 1], sizeDelta: [200, 100]}
                  - type: Image
                  - type: Button
  - {name: Start, position: [0, 0, 0]}
  - name: Corridor
    components: [{type: NavMeshSurface}]
    children:
)";
        // A Box line belongs to the nearest "children:" above it, so the order of these appends
        // decides the parents: Floor goes under Corridor, N to East under Fence, and W1 to Third
        // under TutorialRoot.
        objects += Box("Floor", {28, -0.5f, 0}, {64, 1, 10});
        objects += "  - name: Fence\n    children:\n";
        // The fences are 1 thick and centred 5.5 out, so their inner faces are at z 5 and -5,
        // flush with the edges of the 10 wide floor.
        objects += Box("N", {28, 1, 5.5f}, {64, 2, 1}, wallLook);
        objects += Box("S", {28, 1, -5.5f}, {64, 2, 1}, wallLook);
        objects += Box("West", {-4.5f, 1, 0}, {1, 2, 12}, wallLook);
        objects += Box("East", {60.5f, 1, 0}, {1, 2, 12}, wallLook);
        objects += "  - name: TutorialRoot\n    active: false\n    children:\n";
        // The section walls are 10 long in z and close the corridor from fence to fence, so the
        // player cannot reach the next section before its wall has sunk.
        objects += Box("W1", {9, 1, 0}, {1, 2, 10}, wallLook);
        objects += Box("W2", {20, 1, 0}, {1, 2, 10}, wallLook);
        objects += Box("WBeforeGiants", {33, 1, 0}, {1, 2, 10}, wallLook);
        objects += Box("W3", {40, 1, 0}, {1, 2, 10}, wallLook);
        objects += Box("Third", {60.5f, 1, 0}, {1, 2, 8}, wallLook);
        objects += "  - name: TutorialGround\n    active: false\n  - name: ClosingWall\n";
        // The zones span the full width as well, so the player enters them at whatever z it walks:
        // RushZone covers x 22 to 24.
        objects += ZoneEntry("RushZone", {23, 1, 0}, {2, 2, 10});
        objects += ZoneEntry("LastZone", {46, 1, 0}, {2, 2, 10});
        objects += ManagerEntry("Canvas/TutView", R"(        _foodsToEat: [T1, T2]
        _thirdPartWalls: [TutorialRoot/Third]
        _charsToKill: [R1, R2]
        _charsToKillInSugarRush: [G1]
)");
        objects += FightAreaEntry("Arena", {28, 0, -30}, {30, 1, 30}, {{0, 0.5f, 0}, {5, 0.5f, 5}},
                                  "        _initialFoodCount: 2\n");
        const std::string tutorialFood = "_isTutorialFood: true";
        objects += FoodEntry("Melon", "T1", {3, 0.5f, 0}, tutorialFood);
        objects += FoodEntry("Melon", "T2", {6, 0.5f, 1}, tutorialFood);
        // S1 and S2 are not among _foodsToEat. They lie between RushZone and the wall at x 33,
        // where the player can get them once the rush lesson has begun.
        objects += FoodEntry("Melon", "S1", {27, 0.5f, 0}, tutorialFood);
        objects += FoodEntry("Melon", "S2", {30, 0.5f, 0}, tutorialFood);
        const std::string labelled = Labelled();
        // The thresholds are set low so that S1 and S2 are enough to start the rush; the test has
        // no other food to offer at that point.
        objects += CharacterEntry("Player", "PlayerCharacter", {-2, 0, 0},
                                  labelled +
                                      "        _showUI: true\n        _sugarRushProcessMinFat: 0\n"
                                      "        _sugarRushStartNeededFat: 5\n"
                                      "        _sugarRushStartNeededExtraCurFatCoef: 0\n");
        const std::string tutorialChar = labelled + "        _isTutorialCharacter: true\n";
        objects += CharacterEntry("R1", "AICharacter", {14, 0, 0}, tutorialChar + "        _initialFat: 3\n");
        objects += CharacterEntry("R2", "AICharacter", {17, 0, 2}, tutorialChar + "        _initialFat: 3\n");
        objects +=
            CharacterEntry("G1", "AICharacter", {37, 0, 0}, tutorialChar + "        _initialFat: 20\n");
        // Rival has no tutorial flag and stands in the arena, away from the corridor.
        objects +=
            CharacterEntry("Rival", "AICharacter", {28, 0, -30}, labelled + "        _initialFat: 5\n");
        std::string yaml =
            LevelYaml(objects, "Apple", "        _isTutorialLevel: true\n        _autoStart: false\n");
        // The 16 and the 25 below are the lengths of the texts searched for and must change with
        // them. A text that is not found makes replace throw.
        yaml.replace(yaml.find("_levelTime: 1000"), 16, "_levelTime: 30");
        // The name and index must agree with the registration in SetUp and with the game manager's
        // _tutorialLevelIndex.
        yaml.replace(yaml.find("scene: FoodArena\nindex: 7"), 25, "scene: TestTutorial\nindex: 1");
        // The game's body: heavy, slowed by drag.
        for (size_t at = yaml.find("        mass: 1\n"); at != std::string::npos;
             at = yaml.find("        mass: 1\n", at))
            yaml.replace(at, 16, "        mass: 10\n        drag: 4\n");
        // The loop above searches again from the spot it has just replaced, yet it ends: "mass:
        // 10" no longer matches "mass: 1" followed by a newline.
        return yaml;
    }

    void SetUp() override {
        // A fixed seed gives the random choices the same sequence on every run.
        RandomSource::Seed(7);
        // The same size as the canvas's referenceResolution.
        InputFeed::SetScreenSize(1280, 720);
        std::vector<LoadError> errors;
        ASSERT_TRUE(loader.LoadAssetsAndTemplates(errors)) << ListErrors(errors);
        AddFoodTemplates();
        AddLabelTemplate();
        // Built once and captured by value, because the builder runs after SetUp has returned and
        // runs twice, once for each run of the tutorial.
        const std::string tutorial = TutorialScene();
        host.Scenes().Register(0, "TestMain", [this](Scene& s) { BuildInto(Main, s); });
        host.Scenes().Register(1, "TestTutorial", [this, tutorial](Scene& s) { BuildInto(tutorial, s); });
    }
    void BuildInto(const std::string& yaml, Scene& scene) {
        std::vector<LoadError> errors;
        ASSERT_TRUE(loader.BuildSceneFromText(yaml, scene.Name() + ".yaml", scene, errors))
            << ListErrors(errors);
    }

    // Asks for the instance each time, since loading the scene again makes a new player.
    Vec3 PlayerPos() const { return PlayerCharacter::Instance()->GetTransform().Position(); }
    // Holds a finger on the joystick and steers the player towards `target` until `done`.
    bool Steer(const std::function<Vec3()>& target, const std::function<bool()>& done, int limit = 1500) {
        // JoystickArea covers the whole screen, so a touch here lands on it while nothing else
        // lies in front.
        const Vec2 origin{640, 300};
        InputFeed::TouchDown(0, origin);
        host.Frame(0.02f);
        // done is checked before each step, so no step is taken if the goal is already met. The
        // default limit of 1500 frames at 0.02 s gives up after 30 s.
        for (int i = 0; i < limit && !done(); ++i) {
            // The target is asked again in every step, so a moving opponent is followed.
            Vec3 d = target() - PlayerPos();
            d.y = 0;
            const Vec3 n = d.Normalized();
            // World x and z become screen x and y, and the finger stays 55 pixels from where it
            // went down: a target straight along +x puts it at {695, 300}.
            InputFeed::TouchMove(0, origin + Vec2{n.x, n.z} * 55.0f);
            host.Frame(0.02f);
        }
        // The finger must be lifted so that the next call can begin with a fresh touch. done is
        // asked once more afterwards, so a goal met in this last frame still counts.
        InputFeed::TouchUp(0);
        host.Frame(0.02f);
        return done();
    }
    bool SteerTo(Vec3 point, const std::function<bool()>& done, int limit = 1500) {
        return Steer([point] { return point; }, done, limit);
    }
    // An opponent that no longer exists counts as dead. The Ref turns false when its object is
    // destroyed, so the chase may end either with IsDead or with the object gone.
    bool ChaseUntilDead(const char* name) {
        Ref<AICharacter> target = Find<AICharacter>(name);
        if (!target) return true;
        return Steer([&] { return target ? target->GetTransform().Position() : PlayerPos(); },
                     [&] { return !target || target->IsDead(); });
    }
    // 400 frames of 0.02 s are 8 s. A section wall starts at y 1 and sinks 7 units at 3 per
    // second, which takes about 2.3 s.
    bool WaitFor(TS state) { return FramesUntil(state, 0.02f, 400) >= 0; }

    // The run relies on IsTutorialDone being unset at first. As a member this is constructed
    // before SetUp runs.
    TempStore store;
};

// The steps build on each other, so those that must succeed are ASSERTs: after a failed one the
// later steps would only add misleading failures.
TEST_F(TutorialByTouches, PlayedThroughToTheTimedLevelAndStraightToItTheSecondTime) {
    // Only scene 0 is loaded by hand; the tutorial scene has to come from the game manager within
    // the next frames.
    SceneManager::LoadSceneAdditive(0);
    host.Frames(3, 0.02f);
    ASSERT_NE(SceneManager::GetSceneByIndex(1), nullptr) << "the game manager loads the tutorial";
    ASSERT_NE(MainTutorialManager::Instance(), nullptr);
    ASSERT_EQ(State(), TS::FirstPart);

    // Eat the first section's food.
    for (const char* food : {"T1", "T2"}) {
        // Held as a Ref because eating may destroy the food while the steering still asks about
        // it.
        Ref<Food> f = Find<Food>(food);
        ASSERT_TRUE(SteerTo(f->GetTransform().Position(), [&] { return !f || f->IsCollected(); })) << food;
    }
    ASSERT_TRUE(WaitFor(TS::Ram_WaitForKillingOpponent)) << "the first wall sank";
    // Ram the opponents of the second section until they die.
    for (const char* name : {"R1", "R2"})
        ASSERT_TRUE(ChaseUntilDead(name)) << name << " at " << PlayerPos().x;
    ASSERT_TRUE(WaitFor(TS::SugarRush_WaitingForPlayerEnter));
    // Enter the zone, eat until the sugar rush.
    ASSERT_TRUE(SteerTo({23, 0, 0}, [&] { return State() == TS::SugarRush_WaitingForEatingFoods; }));
    for (const char* food : {"S1", "S2"}) {
        Ref<Food> f = Find<Food>(food);
        // One food may already be enough to start the rush, and then the second is not needed.
        if (State() != TS::SugarRush_WaitingForEatingFoods) break;
        ASSERT_TRUE(SteerTo(f->GetTransform().Position(), [&] { return !f || f->IsCollected(); })) << food;
    }
    ASSERT_EQ(State(), TS::SugarRush_WaitingForKillingEnemy) << "the sugar rush started";
    // Kill the giant during the unending rush.
    ASSERT_TRUE(ChaseUntilDead("G1"));
    ASSERT_TRUE(WaitFor(TS::MainGame_WaitForPlayerCommingToTrigger));
    // Reach the last zone.
    ASSERT_TRUE(SteerTo({46, 0, 0}, [&] { return State() != TS::MainGame_WaitForPlayerCommingToTrigger; }));
    ASSERT_TRUE(WaitFor(TS::MainGame_ShowLastUI));

    // Press the start button where it is drawn, through the UI's hit test.
    EXPECT_EQ(Store::GetInt("IsTutorialDone", 0), 0);
    // The place is taken from the laid-out rectangle, so the test follows the button if its
    // anchors or size change.
    const Rect button = Find<Button>("Start")->GetComponent<RectTransform>()->ScreenRect();
    LevelController* level = LevelController::Instance();
    EXPECT_FALSE(level->IsStarted());
    // Heard after the tutorial's own handler, in the same click.
    bool storedWhenStarted = false;
    // Records the facts during the click itself; checked only after the frames, they could not
    // show that the done flag was already stored when the click's handlers ran.
    Find<Button>("Start")->Event_OnClick.Subscribe(
        [&] { storedWhenStarted = level->IsStarted() && Store::GetInt("IsTutorialDone", 0) == 1; });
    // Press and release go in separate frames, each at the button's centre, to form a click.
    InputFeed::TouchDown(0, button.Center());
    host.Frame(0.02f);
    InputFeed::TouchUp(0, button.Center());
    host.Frame(0.02f);
    EXPECT_EQ(State(), TS::Finished);
    EXPECT_TRUE(storedWhenStarted);
    EXPECT_EQ(Store::GetInt("IsTutorialDone", 0), 1);
    EXPECT_TRUE(level->IsStarted());
    EXPECT_EQ(DesignEvents("TutorialStart"), 1);
    EXPECT_EQ(DesignEvents("TutorialFinish"), 1);

    // The timed level runs in the same scene once the player moves.
    SteerTo(
        {28, 0, -25}, [] { return false; }, 50);
    // The steering above has a goal that is never met and its result is ignored: it just gives 50
    // frames, or 1 s, of movement.
    EXPECT_EQ(level->State(), LevelController::LevelState::Running);
    EXPECT_TRUE(Find<AICharacter>("Rival")->IsAIStarted());
    EXPECT_EQ(SceneManager::GetSceneByIndex(1)->Name(), "TestTutorial");

    // A second run: the tutorial is done, so the level part starts at once with every label.
    SceneManager::UnloadSceneAsync(1);
    // Lets the unloading finish before the same index is loaded again.
    host.Frame(0.02f);
    // Loaded directly, not through the game manager, so the scene itself has to act on the stored
    // flag.
    SceneManager::LoadSceneAdditive(1);
    host.Frames(2, 0.02f);
    EXPECT_FALSE(MainTutorialManager::Instance()->IsActivated());
    // The scene sets _autoStart to false and nobody pressed START, so the finished tutorial must
    // have let the level start.
    EXPECT_TRUE(LevelController::Instance()->IsStarted());
    for (Character* c : FindObjectsOfType<Character>())
        EXPECT_NE(c->CharUI(), nullptr) << c->GetSceneObject().Name();
    // Still 1 over both runs: the second run sent no start event.
    EXPECT_EQ(DesignEvents("TutorialStart"), 1);
}

}  // namespace
