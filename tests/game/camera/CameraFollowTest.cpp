// The follow camera: the rig leads the player along its facing, the camera pulls back with the
// player's size and its sugar rush, everything eased in the physics step.
#include <gtest/gtest.h>

#include <string>

#include "game/camera/CameraFollow.h"
#include "game/characters/PlayerCharacter.h"
#include "platform/Camera.h"
#include "runtime/input/InputFeed.h"
#include "support/FoodArena.h"
#include "support/ParamNames.h"

namespace {

// Builds a camera rig and usually a player at (4, 0, 2), steps the physics and reads where the
// look-ahead, the rig and the zoom end up. Each physics step closes only part of the gap to the
// goal, so tests run hundreds of steps before comparing settled values, or a single one to see the
// lag. With the default fields the look-ahead settles at 0.95 x scale + 2.8 and the zoom at 3 + 12
// x scale. Later tests add a floor that limits the rig and the rule that keeps the player in the
// picture.
class FollowCamera : public FoodArenaTest {
protected:
    void SetUp() override { AddFoodTemplates(); }
    void BuildWith(std::string_view rigFields, bool withPlayer = true, std::string_view more = "",
                   std::string_view cameraEntry = "{type: Camera}") {
        std::string objects =
            "  - name: Rig\n    components:\n      - type: CameraFollow\n        _cameraTr: Rig/Cam\n";
        // Lines with eight spaces become fields of CameraFollow. A line with four, such as "
        // rotation: [55, 0, 0]", ends the component list and sets a field of the rig object
        // itself, so it has to come last.
        objects += std::string(rigFields);
        objects += "    children:\n      - name: Cam\n        position: [0, 0, -1]\n        components: [" +
                   std::string(cameraEntry) + "]\n";
        objects += std::string(more);
        if (withPlayer) objects += CharacterEntry("Player", "PlayerCharacter", {4, 0, 2});
        BuildLevel(LevelYaml(objects));
        // Both are looked up only after the level has been built, since the build creates them.
        // The player stays null when none was asked for, which is why only the camera is asserted.
        camera = CameraFollow::Instance();
        player = PlayerCharacter::Instance();
        ASSERT_NE(camera, nullptr);
    }
    // The component sits on the rig and not on its child Cam, so this is the transform that
    // follows the player.
    Transform& Rig() { return camera->GetTransform(); }

    CameraFollow* camera = nullptr;
    PlayerCharacter* player = nullptr;
};

TEST_F(FollowCamera, TheRigLeadsThePlayerAlongItsFacingAndTheCameraSettlesAtItsZoom) {
    BuildWith("");
    player->SetTargetLookRotation({1, 0, 0});
    host.PhysicsFrames(600);
    // Facing +x at scale 1: 0.95 + 2.8 ahead; 3 + 12 x 1 back.
    EXPECT_NEAR(camera->FollowOffsetPos().x, 3.75f, 1e-3);
    EXPECT_NEAR(camera->FollowOffsetPos().z, 0, 1e-3);
    EXPECT_NEAR(Rig().Position().x, 4 + 3.75f, 1e-3);
    EXPECT_NEAR(Rig().Position().z, 2, 1e-3);
    EXPECT_NEAR(camera->CurrentZoom(), 15, 1e-3);
    // The zoom moves the camera along its local z alone.
    EXPECT_NEAR(camera->GetTransform().Find("Cam")->LocalPosition().y, 0, 1e-6);
    player->SetFat(20);  // scale 2
    host.PhysicsFrames(1);
    // The target jumps from 15 to 27. One step must close less than 11 of those 12, while a zoom
    // set at once would read 27.
    EXPECT_LT(camera->CurrentZoom(), 27 - 1) << "the eased zoom lags behind its target";
    host.PhysicsFrames(600);
    EXPECT_NEAR(camera->CurrentZoom(), 3 + 24, 1e-3);
    EXPECT_NEAR(camera->FollowOffsetPos().x, 2 * 0.95f + 2.8f, 1e-3);
}

TEST_F(FollowCamera, ASugarRushPullsBackAndEasesOutAgainAfterTheDeath) {
    BuildWith("");
    player->SetSugarRushFat(10000);
    ASSERT_TRUE(player->IsSugarRushActive());
    // Read while the rush still runs: its offset of 3 comes on top of the 15 for a player of scale
    // 1.
    host.PhysicsFrames(200);  // 4 s of the 5 s rush
    EXPECT_NEAR(camera->CurrentZoom(), 18, 2e-2);
    player->Die();
    EXPECT_TRUE(camera->IsPlayerDead());
    // Taken after the death but before the next step, so the difference below is the work of
    // exactly one step.
    const float before = camera->SugarRushZoomOffset();
    host.PhysicsFrames(1);
    // One step takes off 6 percent: an offset of 3 would go to 2.82. Dropping it at the moment of
    // death would give 0.
    EXPECT_NEAR(camera->SugarRushZoomOffset(), before * (1 - 0.06f), 1e-4) << "eased, not dropped";
    host.PhysicsFrames(600);
    EXPECT_NEAR(camera->CurrentZoom(), 15, 1e-2);
}

TEST_F(FollowCamera, ThePlayersDeathHoldsTheZoomWhereTheFatalLossFoundIt) {
    BuildWith("");
    player->SetFat(20);  // scale 2: 3 + 24 back
    host.PhysicsFrames(600);
    ASSERT_NEAR(camera->CurrentZoom(), 27, 1e-2);
    // The order matters: at the time of death the body already has scale 1, so a zoom frozen from
    // its current scale would settle at 15. The camera has to hold the size from before the loss.
    player->RemoveFat(20);  // shrinks the player to scale 1, then kills it
    ASSERT_TRUE(player->IsDead());
    host.PhysicsFrames(600);
    EXPECT_NEAR(camera->CurrentZoom(), 27, 0.1) << "not down to the shrunk body's 15";
    player->SetFat(100);  // a dead body's fat moves the camera no more
    host.PhysicsFrames(600);
    EXPECT_NEAR(camera->CurrentZoom(), 27, 0.1);
}

// A floor 20 x 10 centred on (0, 0, 0), looked at with a 2 m inset: the rig's goal stays within
// x -8..8 and z -3..3, while the look-ahead itself runs by its own rule.
struct FloorCase {
    const char* label;
    Vec3 player;
    Vec3 facing;
    Vec3 rig;  // where the rig settles
    // Kept as text because it is pasted into the level's YAML as it stands.
    const char* floorActive;
};

class FollowCameraOverAFloor : public FollowCamera, public ::testing::WithParamInterface<FloorCase> {};

TEST_P(FollowCameraOverAFloor, TheRigsGoalStaysInsideTheFloorByTheInset) {
    const FloorCase& c = GetParam();
    BuildWith("        _lookBounds: [Floor]\n        _lookBoundsInset: 2\n", true,
              std::string("  - name: Floor\n    active: ") + c.floorActive +
                  "\n    position: [0, -0.5, 0]\n    components: [{type: BoxCollider, size: [20, 1, 10]}]\n");
    // Moves the player off the place where BuildWith put it, so each case starts its run from its
    // own position.
    player->GetTransform().SetPosition(c.player);
    player->SetTargetLookRotation(c.facing);
    host.PhysicsFrames(600);
    EXPECT_NEAR(Rig().Position().x, c.rig.x, 1e-2);
    EXPECT_NEAR(Rig().Position().z, c.rig.z, 1e-2);
    // Only the rig's goal is limited. The offset keeps its full 3.75 even where the rig stops
    // short of it.
    EXPECT_NEAR(camera->FollowOffsetPos().Length(), 3.75f, 1e-2) << "the look-ahead keeps its own rule";
}

// Facing the east wall from x = 7 the goal would be 7 + 3.75 = 10.75 and is held at 8. In the
// corner (9, 7.75) is held to (8, 3) on both axes. Facing away, 9 - 3.75 = 5.25 is inside and
// stays. The inactive floor leaves 10.75 as it is.
INSTANTIATE_TEST_SUITE_P(
    Cases, FollowCameraOverAFloor,
    ::testing::Values(FloorCase{"Inside", {0, 0, 0}, {1, 0, 0}, {3.75f, 0, 0}, "true"},
                      FloorCase{"FacingTheEastWall", {7, 0, 0}, {1, 0, 0}, {8, 0, 0}, "true"},
                      FloorCase{"InTheNorthEastCorner", {9, 0, 4}, {0, 0, 1}, {8, 0, 3}, "true"},
                      FloorCase{"FacingAwayFromTheWall", {9, 0, 0}, {-1, 0, 0}, {5.25f, 0, 0}, "true"},
                      FloorCase{
                          "AnInactiveFloorHoldsNothing", {7, 0, 0}, {1, 0, 0}, {10.75f, 0, 0}, "false"}),
    LabelName());

TEST_F(FollowCamera, AFloorNarrowerThanTwiceTheInsetKeepsItsMiddle) {
    // The strip runs from z = 3 to 7. An inset of 3 would put the lower limit at 6 and the upper
    // at 4, a range turned inside out, so the goal falls back to the middle, 5, instead of the
    // wanted 4 + 3.75.
    BuildWith("        _lookBounds: [Strip]\n        _lookBoundsInset: 3\n", true,
              "  - name: Strip\n    position: [0, -0.5, 5]\n    components: [{type: BoxCollider, size: [40, "
              "1, 4]}]\n");
    player->GetTransform().SetPosition({0, 0, 4});
    player->SetTargetLookRotation({0, 0, 1});
    host.PhysicsFrames(600);
    EXPECT_NEAR(Rig().Position().z, 5, 1e-2);
}

// A grown player looking each way under the level's rig: pitched 55 degrees, 17.6 m plus 2 m
// per unit of size away. At 150 kg (size 8.5) the look-ahead alone puts the figure's far side
// out of a tall picture; kept in the picture, the whole figure shows at both shapes. At 300 kg
// (the largest size, 14) the figure is taller than the picture: its sides stay in it, and its
// middle in the picture's middle half.
enum class Seen { FigureCut, WholeFigure, SidesAndMiddle };

struct PictureCase {
    const char* label;
    int width, height;
    bool keep;
    float fat;
    Seen seen;
};

class FollowCameraKeepingThePlayer : public FollowCamera, public ::testing::WithParamInterface<PictureCase> {
protected:
    // The screen size is static and outlives the test, so the tall shape would otherwise leak into
    // tests that run later.
    void TearDown() override { InputFeed::SetScreenSize(1280, 720); }
};

TEST_P(FollowCameraKeepingThePlayer, TheGrownPlayersFigureStaysInThePicture) {
    const PictureCase& c = GetParam();
    InputFeed::SetScreenSize(c.width, c.height);
    BuildWith(std::string("        _defaultZoom: 17.6\n        _playerScaleZoomCoef: 2\n") +
                  "        _keepPlayerInPicture: " + (c.keep ? "true" : "false") +
                  "\n    rotation: [55, 0, 0]\n",
              true, "", "{type: Camera, fieldOfView: 50, fitShorterSide: true}");
    player->SetFat(c.fat);
    // Viewport coordinates run from 0 to 1 across the picture. An inset of 0 takes the whole of
    // it, and 0.25 leaves 0.25 to 0.75, the middle half.
    const auto seen = [](Vec3 v, float inset) {
        return v.x >= inset && v.x <= 1 - inset && v.y >= inset && v.y <= 1 - inset;
    };
    // The four directions follow one another in the same level, and each gets 600 steps to settle
    // before it is judged.
    for (const Vec3 facing : {Vec3{1, 0, 0}, Vec3{-1, 0, 0}, Vec3{0, 0, 1}, Vec3{0, 0, -1}}) {
        player->SetTargetLookRotation(facing);
        host.PhysicsFrames(600);
        const Camera* view = camera->GetTransform().Find("Cam")->GetSceneObject().GetComponent<Camera>();
        const Vec3 p = player->GetTransform().Position();
        const float size = player->GetTransform().LocalScale().x;
        // The figure is taken as 0.8 x size to each side and 1.9 x size tall; at size 8.5 that is
        // 6.8 and 16.15.
        const float half = 0.8f * size;
        bool whole = true;
        // Four points round the feet and one at head height on the far side, which comes highest
        // in the picture because the rig looks along +z and down.
        for (const Vec3 edge : {p + Vec3{half, 0, 0}, p - Vec3{half, 0, 0}, p + Vec3{0, 0, half},
                                p - Vec3{0, 0, half}, p + Vec3{0, 1.9f * size, half}})
            whole = whole && seen(view->WorldToViewportPoint(edge), 0);
        const char* way = facing.x > 0 ? "+x" : facing.x < 0 ? "-x" : facing.z > 0 ? "+z" : "-z";
        switch (c.seen) {
            case Seen::WholeFigure:
                EXPECT_TRUE(whole) << "facing " << way;
                break;
            case Seen::FigureCut:
                // Only a look-ahead along x pushes the figure across the narrow width of a tall
                // picture, so nothing is claimed for the two z directions.
                if (facing.x != 0) {
                    EXPECT_FALSE(whole) << "the fault guarded against, facing " << way;
                }
                break;
            case Seen::SidesAndMiddle:
                // Checked at the feet and at the height of the middle, and only across the
                // picture, because this figure does not fit in it from top to bottom.
                for (const Vec3 side : {p + Vec3{half, 0, 0}, p - Vec3{half, 0, 0}, p + Vec3{half, size, 0},
                                        p + Vec3{-half, size, 0}}) {
                    const float x = view->WorldToViewportPoint(side).x;
                    EXPECT_TRUE(x >= 0 && x <= 1) << "a side cut off, facing " << way;
                }
                EXPECT_TRUE(seen(view->WorldToViewportPoint(p + Vec3{0, size, 0}), 0.25f))
                    << "facing " << way;
                break;
        }
    }
}

// The first case turns the keeping off and expects a cut figure. It shows that these settings do
// need the rule, so that the kept cases prove something.
INSTANTIATE_TEST_SUITE_P(
    Shapes, FollowCameraKeepingThePlayer,
    ::testing::Values(PictureCase{"TallLookingAheadAlone", 720, 1280, false, 150, Seen::FigureCut},
                      PictureCase{"TallKept", 720, 1280, true, 150, Seen::WholeFigure},
                      PictureCase{"WideKept", 1280, 720, true, 150, Seen::WholeFigure},
                      PictureCase{"TallAtTheLargestSize", 720, 1280, true, 300, Seen::SidesAndMiddle},
                      PictureCase{"WideAtTheLargestSize", 1280, 720, true, 300, Seen::SidesAndMiddle}),
    LabelName());

TEST_F(FollowCamera, WideEnoughTheKeptPictureLeavesTheLookAheadAlone) {
    InputFeed::SetScreenSize(1280, 720);
    BuildWith("        _keepPlayerInPicture: true\n    rotation: [55, 0, 0]\n");
    player->SetTargetLookRotation({1, 0, 0});
    host.PhysicsFrames(600);
    EXPECT_NEAR(Rig().Position().x, 4 + 3.75f, 1e-3) << "a size-1 player far inside the picture";
}

TEST_F(FollowCamera, SpeedsBeyondOneStepSnapInOneStep) {
    // A speed of 100 over a step of 0.02 s gives a share of 2, twice the gap. The share has to
    // stop at 1, or each value would shoot past its goal.
    BuildWith(
        "        _moveLerpSpeed: 100\n        _moveOffsetLerpSpeed: 100\n        _zoomLerpSpeed: 100\n"
        "        _defaultZoom: 5\n        _playerScaleZoomCoef: 0\n");
    host.PhysicsFrames(1);
    EXPECT_NEAR(camera->FollowOffsetPos().z, 3.75f, 1e-4) << "facing +z";
    // The rig reaches the full look-ahead within the same step, so the offset must be eased before
    // the rig is moved by it.
    EXPECT_NEAR(Rig().Position().z, 2 + 3.75f, 1e-4);
    EXPECT_NEAR(camera->CurrentZoom(), 5, 1e-5);
}

TEST_F(FollowCamera, WithoutAPlayerTheRigStandsStill) {
    BuildWith("", false);
    host.PhysicsFrames(50);
    EXPECT_EQ(Rig().Position(), Vec3::Zero());
    // Cam is placed at z = -1, so with nobody to follow the zoom stays at the distance given in
    // the level.
    EXPECT_NEAR(camera->CurrentZoom(), 1, 1e-6);
}

}  // namespace
