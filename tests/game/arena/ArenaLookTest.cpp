// The arena's look: floor and wall tiling on their own material copies, the level's materials put
// on by the fight areas, the background's darkened copy, level looks, and the walls' hit flash and
// bounce hand-off.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/arena/BackgroundLook.h"
#include "game/arena/Ground.h"
#include "game/arena/LevelLookApplier.h"
#include "game/arena/Wall.h"
#include "game/arena/WallImpact.h"
#include "game/characters/Character.h"
#include "game/food/FightArea.h"
#include "game/foundation/ObjectCollision.h"
#include "platform/Assets.h"
#include "platform/Physics.h"
#include "platform/Rendering.h"
#include "runtime/log/LogCapture.h"
#include "support/FoodArena.h"

namespace {

// Builds walled levels from YAML text and reads back which material each renderer draws, which
// numbers that material carries, and what a wall does when a character runs into it. SetUp loads
// these assets before a test builds its level, because the level text refers to them by name. The
// text comes from a few helpers that tests join and extend with extra fields, and results are
// looked up by object name. The wall-hit tests reuse the same arena and step the physics until the
// first touch.
constexpr const char* Materials = R"(assets:
  - {kind: Material, name: FloorA, shader: Floor}
  - {kind: Material, name: FloorB, shader: Floor}
  - {kind: Material, name: WallA, shader: Wall}
  - {kind: Material, name: WallB, shader: Wall}
  - {kind: Material, name: Sky, shader: Background}
  - {kind: LevelLook, name: Candy, lookName: Candy Land, ground: FloorB, walls: WallB, background: Sky}
)";

class ArenaLook : public FoodArenaTest {
protected:
    void SetUp() override {
        AddFoodTemplates();
        std::vector<LoadError> errors;
        // A fatal failure in SetUp makes gtest skip the test body, so no level is built on missing
        // materials.
        ASSERT_TRUE(loader.LoadAssetsFromText(Materials, "Materials.yaml", errors)) << ListErrors(errors);
    }
    // Returns the first renderer whose object has this name, so names must be unique within a
    // level. Drawn uses the result without a check and therefore needs a name that the level
    // holds.
    static Renderer* RendererOf(const char* object) {
        for (Renderer* r : FindObjectsOfType<Renderer>(true))
            if (r->GetSceneObject().Name() == object) return r;
        return nullptr;
    }
    // Returns the pointer itself, so comparing it with Asset tells the shared material from a copy
    // of the same name.
    static MaterialPtr Drawn(const char* object) { return RendererOf(object)->SharedMaterial(0); }
    static MaterialPtr Asset(const char* name) { return Assets::Get<Material>(name); }
    // Lets one test build several levels in turn: anything left over would share its name with an
    // object of the next level, and the lookups by name could find the old one.
    void ClearScene() {
        for (SceneObject* o : host.World().DefaultScene()->RootObjects()) DestroyImmediate(o);
    }

    // A walled area: "Arena" scaled `scale` holds the floor. Walls 22 high sit under sides scaled
    // (`sideWidth`, 1, 1) along their length: "East" (x = 12, facing the characters, the side turned
    // to run along z), "North" and "South" (z = +-40).
    static std::string WalledArena(Vec3 scale, float sideWidth, std::string_view wallFields = "",
                                   std::string_view areaFields = "") {
        // The pieces are joined by indentation alone. Lines in areaFields need eight spaces to
        // become fields of the FightArea, as they are put between its last field and the
        // "children" key.
        std::string y = "  - name: Arena\n    scale: " + Text(scale) + R"(
    components:
      - type: FightArea
        _groundCollider: Arena/Floor
        _ground: Arena/Floor
        _walls: [EastSide/East, Side/North, Side/South]
        _initialFoodCount: 0
)" + std::string(areaFields) +
                        R"(    children:
      - name: Floor
        components:
          - {type: BoxCollider, size: [1, 0.02, 1], center: [0, -0.01, 0], layer: Ground}
          - {type: MeshRenderer, materials: [FloorA]}
          - {type: Ground, _meshRenderer: .}
)";
        // A wall is scaled only in height here; its length comes from the parent side, which is
        // why the tiling has to look at the parent for the width.
        const auto wall = [&](const char* name, const char* at) {
            std::string w = "      - name: " + std::string(name) + "\n        position: " + at +
                            "\n        scale: [1, 22, 1]\n";
            w += R"(        components:
          - {type: BoxCollider, center: [0, 0.5, 0], layer: Wall}
          - {type: MeshRenderer, materials: [WallA]}
          - {type: ObjectCollision, _validTags: [Player, Opponent]}
          - type: Wall
            _objectCollision: .
            _meshRenderer: .
)";
            // Lands straight after the Wall component's last field, so its lines need twelve
            // spaces to belong to that component. The WallImpact entry then opens a new item in
            // the list.
            w += std::string(wallFields);
            w += "          - {type: WallImpact}\n";
            return w;
        };
        const std::string side = Text({sideWidth, 1, 1});
        // The quarter turn makes the wall's local z offset of 0.5 an offset along x, which puts
        // the wall's origin at 12.5, half a unit behind the face.
        y += "  - name: EastSide\n    position: [12, 0, 0]\n    rotation: [0, 90, 0]\n    scale: " + side +
             "\n    children:\n" + wall("East", "[0, 0, 0.5]");
        y += "  - name: Side\n    scale: " + side + "\n    children:\n" + wall("North", "[0, 0, 40]") +
             wall("South", "[0, 0, -40]");
        return y;
    }
    // The game manager's material lists (default level record: index 0 of each), kept inactive so
    // it loads no level.
    static std::string GameManagerEntry() {
        // The record on the object asks for index 1 and the default record for index 0, and the
        // lists hold the B materials at 0. A floor drawn with FloorB therefore shows that the
        // default record was used; FloorA would mean index 1, or a floor that was never dressed.
        return R"(  - name: Game
    active: false
    components:
      - {type: LevelLoadInfo, GroundMaterialIndex: 1, WallsMaterialIndex: 1}
      - type: GameManager
        _levelLoadInfos: [Game]
        _groundMaterials: [FloorB, FloorA]
        _wallMaterials: [WallB, WallA]
)";
    }
};

TEST_F(ArenaLook, FloorAndWallPatternsTileByTheirSizeOnTheirOwnCopies) {
    // The expected counts match the size divided by 11 and cut to a whole number: 50 gives 4, 30
    // gives 2, 11 gives 1 and 10 gives 0. The last row would give far more than an int can hold,
    // and the count stops at 1,000,000.
    const struct {
        Vec3 arenaScale;
        float sideWidth;
        int floorX, floorY, patternX;
    } rows[] = {
        {{50, 1, 30}, 50, 4, 2, 4},
        {{10, 1, 11}, 5, 0, 1, 0},                     // smaller than one repetition: 0
        {{1e12f, 1, 22}, 1e12f, 1000000, 2, 1000000},  // absurd sizes stay within an int
    };
    for (const auto& r : rows) {
        // Names the row by its arena width in the message of a failed check.
        SCOPED_TRACE(r.arenaScale.x);
        BuildLevel(LevelYaml(WalledArena(r.arenaScale, r.sideWidth)));
        const MaterialPtr floor = Drawn("Floor");
        EXPECT_EQ(floor->GetInt("_ScaleX"), r.floorX);
        EXPECT_EQ(floor->GetInt("_ScaleY"), r.floorY);
        EXPECT_TRUE(RendererOf("Floor")->HasOwnMaterial());
        EXPECT_FALSE(Asset("FloorA")->Has("_ScaleX")) << "the shared floor material is left alone";
        // East's own x scale is 1, so a count of 4 in the first row can only come from the
        // parent's width of 50.
        const MaterialPtr wall = Drawn("East");
        EXPECT_EQ(wall->GetInt("_ShieldPatternSizeX"), r.patternX) << "across: the parent's width";
        EXPECT_EQ(wall->GetInt("_ShieldPatternSizeY"), 2) << "up: the wall's own height of 22";
        ClearScene();
    }
}

TEST_F(ArenaLook, AWallThatKeepsItsPatternTakesANewMaterialUntouched) {
    BuildLevel(LevelYaml(WalledArena({50, 1, 30}, 50, "            _doRescaleMaterial: false\n")));
    Wall* east = Find<Wall>("East");
    // With rescaling off there is nothing to write into the material, so the wall draws the shared
    // asset itself. The pointer comparison below would fail on a copy, even one with the same
    // name.
    east->SetMaterial(Asset("WallB"));
    EXPECT_EQ(Drawn("East"), Asset("WallB"));
    EXPECT_FALSE(Drawn("East")->Has("_ShieldPatternSizeX"));
}

TEST_F(ArenaLook, TheLoaderRefusesAScaleFactorOfNothing) {
    for (const char* component : {"Ground", "Wall"}) {
        // Zero is the edge case, as the factor has to be above it, and -11 stands for the negative
        // side. Both must be refused while loading, before any tiling is worked out from them.
        for (const char* factor : {"0", "-11"}) {
            // Fresh for each combination, so the count of one below speaks for this component and
            // factor only.
            std::vector<LoadError> errors;
            LogCapture log;
            Scene* scene = host.World().NewScene(20, "Bad", true);
            const std::string yaml =
                "scene: Bad\nobjects:\n  - name: Part\n    components:\n"
                "      - {type: MeshRenderer}\n      - {type: " +
                std::string(component) + ", _meshRenderer: ., _materialScaleFactor: " + factor + "}\n";
            EXPECT_FALSE(loader.BuildSceneFromText(yaml, "Bad.yaml", *scene, errors));
            ASSERT_EQ(errors.size(), 1u) << ListErrors(errors);
            EXPECT_NE(errors[0].ToString().find(std::string("[") + component +
                                                "._materialScaleFactor]: must be above 0"),
                      std::string::npos)
                << errors[0].ToString();
        }
    }
}

// The level's record picks the materials; every wall but the last takes the wall material, and the
// background copies the floor as dressed.
TEST_F(ArenaLook, FightAreasDressTheirFloorAndWallsButTheLastAndTheBackgroundCopiesTheFloor) {
    // The walls are listed as East, North, South, which makes South the last one, the wall that is
    // not dressed.
    BuildLevel(LevelYaml(GameManagerEntry() + WalledArena({50, 1, 30}, 50) + R"(  - name: Background
    components:
      - {type: MeshRenderer, materials: [Sky]}
      - {type: BackgroundLook, groundRenderer: Arena/Floor}
)"));
    EXPECT_EQ(Drawn("Floor")->Shader(), "Floor");
    EXPECT_EQ(Drawn("Floor")->Name(), "FloorB") << "the default record's ground, index 0";
    // FloorB as loaded has no _ScaleX, so the 4 (50 / 11, cut) must have been written after the
    // material was replaced.
    EXPECT_EQ(Drawn("Floor")->GetInt("_ScaleX"), 4) << "rescaled after dressing";
    EXPECT_EQ(Drawn("East")->Name(), "WallB");
    EXPECT_EQ(Drawn("North")->Name(), "WallB");
    EXPECT_EQ(Drawn("South")->Name(), "WallA") << "the last wall keeps the scene's material";
    const MaterialPtr background = Drawn("Background");
    // The scene gave the background Sky. FloorB shows both that the floor's material was copied
    // and that the copy was made after the floor was dressed; an earlier copy would be named
    // FloorA.
    EXPECT_EQ(background->Name(), "FloorB");
    EXPECT_NE(background, Drawn("Floor")) << "a copy of its own";
    EXPECT_FLOAT_EQ(background->GetFloat("_Darken"), 0.4f);
    // The copied floor brings its own tiling along, 4 across, so these values must be written over
    // it.
    EXPECT_FLOAT_EQ(background->GetFloat("_ScaleX"), 0.72f);
    EXPECT_FLOAT_EQ(background->GetFloat("_ScaleY"), 0.72f);
    EXPECT_FALSE(Drawn("Floor")->Has("_Darken"));
}

TEST_F(ArenaLook, TheTutorialAndAnAreaWithoutWallsKeepTheScenesMaterials) {
    // The game manager and its lists are present, so the tutorial flag alone keeps FloorA and
    // WallA in place.
    BuildLevel(LevelYaml(GameManagerEntry() + WalledArena({50, 1, 30}, 50), "Apple",
                         "        _isTutorialLevel: true\n"));
    EXPECT_EQ(Drawn("Floor")->Name(), "FloorA");
    EXPECT_EQ(Drawn("East")->Name(), "WallA");
    ClearScene();
    // All walls but the last means a count of size - 1. For an empty list that subtraction in an
    // unsigned type wraps round to a huge number, and a loop up to it would run off the end of the
    // list.
    BuildLevel(LevelYaml(GameManagerEntry() +
                         FightAreaEntry("Bare", {0, 0, 0}, {10, 1, 10}, {}, "        _walls: []\n")));
    EXPECT_NE(Find<FightArea>("Bare"), nullptr) << "an empty wall list dresses nothing and does not wrap";
}

TEST_F(ArenaLook, ALevelLookDressesSixRenderersAndMakesTheTopWallSeeThrough) {
    // The arena has three walls for four wall fields, so East serves as both left and right wall
    // and must bear being dressed twice. No game manager is present, so the new materials come
    // from the look alone.
    BuildLevel(LevelYaml(WalledArena({50, 1, 30}, 50) + R"(  - name: Background
    components: [{type: MeshRenderer, materials: [Sky]}]
  - name: Look
    components:
      - type: LevelLookApplier
        levelLook: Candy
        ground: Arena/Floor
        topWall: Side/North
        leftWall: EastSide/East
        rightWall: EastSide/East
        bottomWall: Side/South
        background: Background
)"));
    EXPECT_EQ(Drawn("Floor")->Name(), "FloorB");
    for (const char* wall : {"East", "North", "South"}) EXPECT_EQ(Drawn(wall)->Name(), "WallB") << wall;
    EXPECT_EQ(Drawn("Background")->Name(), "Sky");
    // The flag is called bottomWall, but it is set on the wall that was given as topWall.
    EXPECT_TRUE(Find<WallImpact>("North")->bottomWall);
    EXPECT_FLOAT_EQ(Drawn("North")->GetFloat("_Opacity", -1), 0.05f)
        << "marked before the wall's first frame";
    EXPECT_FALSE(Drawn("East")->Has("_Opacity"));
}

// ---- wall hits ------------------------------------------------------------------------------------

class WallHits : public ArenaLook {
protected:
    // Puts the runner three units in front of the east wall's face and the player far off at z =
    // -30. It also fills the three pointers below, so it has to run before RunIntoTheWall.
    void BuildRunner(std::string_view wallFields) {
        BuildLevel(LevelYaml(CharacterEntry("Player", "PlayerCharacter", {0, 0, -30}) +
                             CharacterEntry("Runner", "Character", {9, 0, 0}) +
                             WalledArena({50, 1, 30}, 50, wallFields)));
        runner = Find<Character>("Runner");
        body = runner->GetSceneObject().GetComponent<Rigidbody>();
        east = Find<WallImpact>("East");
    }
    // Steps until the runner first touches the east wall; the step count, or -1.
    int RunIntoTheWall(Vec3 velocity) {
        int touched = -1, step = 0;
        Find<Wall>("East")->GetSceneObject().GetComponent<ObjectCollision>()->Event_ObjectEnter.Subscribe(
            [&](const ContactReport&) {
                // Keeps the first touch only. The step is at least 1 by then, so a result above 0
                // means the wall was reached.
                if (touched < 0) touched = step;
            });
        // Stops straight after the touching step, so the tests see the state that this step left.
        // At 10 units a second a step of 0.02 s covers 0.2, and the gap of 3 takes 15 steps at
        // most; 100 is a limit for a runner that never arrives.
        for (step = 1; step <= 100 && touched < 0; ++step) {
            // The speed is set again before each step until the push starts. After that it is left
            // alone, or it would overwrite the bounce that the tests want to read.
            if (!runner->IsPushed()) body->SetVelocity(velocity);
            host.PhysicsFrames(1);
        }
        return touched;
    }
    Character* runner = nullptr;
    Rigidbody* body = nullptr;
    WallImpact* east = nullptr;
};

TEST_F(WallHits, AWallFlashesFromTheFirstStepOfATouchAndFadesWithinHalfASecond) {
    BuildRunner("            _doWallBounce: true\n");
    // The flash starts at 500, and one frame of 20 leaves 480.
    ASSERT_GT(RunIntoTheWall({10, 0, 0}), 0);
    // The flash is set in the physics step and fades by one frame (20) in the frame step after it.
    EXPECT_FLOAT_EQ(east->HitTime(), 480);
    EXPECT_FLOAT_EQ(east->Mat()->GetFloat("_HitTime"), 480);
    const Vec4 hit = east->Mat()->GetVector("_HitPosition");
    EXPECT_NEAR(hit.x, 0, 0.05f) << "on the wall's face, in its own coordinates";
    EXPECT_EQ(hit.w, 0);
    // 24 frames of 20 use up the 480. The two extra frames show that the time stops at 0 and does
    // not run below it.
    host.Frames(26, 0.02f);
    EXPECT_FLOAT_EQ(east->HitTime(), 0);
    EXPECT_FLOAT_EQ(east->Mat()->GetFloat("_HitTime"), 0);
}

TEST_F(WallHits, ACharacterRunningIntoABouncingWallIsSentBackAlongItsMirroredMove) {
    BuildRunner("            _doWallBounce: true\n");
    ASSERT_GT(RunIntoTheWall({10, 0, 3}), 0);
    EXPECT_TRUE(runner->IsPushed());
    // The push lasts 0.8 s, and the tolerance allows for one step of 0.02 s that may already have
    // been taken off.
    EXPECT_NEAR(runner->PushTimeLeft(), 0.8f, 0.021f);
    // It moved (0.2, 0, 0.06) a step; the mirror sends it back at 400 times that.
    const Vec3 v = body->Velocity();
    // Mirrored at a wall facing x, (0.2, 0, 0.06) becomes (-0.2, 0, 0.06), and 400 times that is
    // (-80, 0, 24). The limits sit at about half of it, leaving room for speed lost before the
    // reading. The positive z shows that only the part into the wall is turned round.
    EXPECT_LT(v.x, -40);
    EXPECT_GT(v.z, 10);
}

TEST_F(WallHits, AWallThatDoesNotBounceStillFlashes) {
    // With no extra fields the wall keeps its default, which is not to bounce.
    BuildRunner("");
    ASSERT_GT(RunIntoTheWall({10, 0, 0}), 0);
    EXPECT_FALSE(runner->IsPushed());
    EXPECT_GT(east->HitTime(), 0);
}

}  // namespace
