// The follow camera: the rig leads the player along its facing, the camera pulls back with the
// player's size and its sugar rush, everything eased in the physics step.
#include <gtest/gtest.h>

#include <string>

#include "game/camera/CameraFollow.h"
#include "game/characters/PlayerCharacter.h"
#include "support/FoodArena.h"
#include "support/ParamNames.h"

namespace {

class FollowCamera : public FoodArenaTest {
protected:
    void SetUp() override { AddFoodTemplates(); }
    void BuildWith(std::string_view rigFields, bool withPlayer = true, std::string_view more = "") {
        std::string objects = "  - name: Rig\n    components:\n      - type: CameraFollow\n        _cameraTr: Rig/Cam\n";
        objects += std::string(rigFields);
        objects += "    children:\n      - name: Cam\n        position: [0, 0, -1]\n        components: [{type: Camera}]\n";
        objects += std::string(more);
        if (withPlayer) objects += CharacterEntry("Player", "PlayerCharacter", {4, 0, 2});
        BuildLevel(LevelYaml(objects));
        camera = CameraFollow::Instance();
        player = PlayerCharacter::Instance();
        ASSERT_NE(camera, nullptr);
    }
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
    EXPECT_NEAR(camera->GetTransform().Find("Cam")->LocalPosition().y, 0, 1e-6);
    player->SetFat(20);  // scale 2
    host.PhysicsFrames(1);
    EXPECT_LT(camera->CurrentZoom(), 27 - 1) << "the eased zoom lags behind its target";
    host.PhysicsFrames(600);
    EXPECT_NEAR(camera->CurrentZoom(), 3 + 24, 1e-3);
    EXPECT_NEAR(camera->FollowOffsetPos().x, 2 * 0.95f + 2.8f, 1e-3);
}

TEST_F(FollowCamera, ASugarRushPullsBackAndEasesOutAgainAfterTheDeath) {
    BuildWith("");
    player->SetSugarRushFat(10000);
    ASSERT_TRUE(player->IsSugarRushActive());
    host.PhysicsFrames(200);  // 4 s of the 5 s rush
    EXPECT_NEAR(camera->CurrentZoom(), 18, 2e-2);
    player->Die();
    EXPECT_TRUE(camera->IsPlayerDead());
    const float before = camera->SugarRushZoomOffset();
    host.PhysicsFrames(1);
    EXPECT_NEAR(camera->SugarRushZoomOffset(), before * (1 - 0.06f), 1e-4) << "eased, not dropped";
    host.PhysicsFrames(600);
    EXPECT_NEAR(camera->CurrentZoom(), 15, 1e-2);
}

TEST_F(FollowCamera, ThePlayersDeathHoldsTheZoomWhereTheFatalLossFoundIt) {
    BuildWith("");
    player->SetFat(20);  // scale 2: 3 + 24 back
    host.PhysicsFrames(600);
    ASSERT_NEAR(camera->CurrentZoom(), 27, 1e-2);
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
    const char* floorActive;
};

class FollowCameraOverAFloor : public FollowCamera, public ::testing::WithParamInterface<FloorCase> {};

TEST_P(FollowCameraOverAFloor, TheRigsGoalStaysInsideTheFloorByTheInset) {
    const FloorCase& c = GetParam();
    BuildWith("        _lookBounds: [Floor]\n        _lookBoundsInset: 2\n", true,
              std::string("  - name: Floor\n    active: ") + c.floorActive +
                  "\n    position: [0, -0.5, 0]\n    components: [{type: BoxCollider, size: [20, 1, 10]}]\n");
    player->GetTransform().SetPosition(c.player);
    player->SetTargetLookRotation(c.facing);
    host.PhysicsFrames(600);
    EXPECT_NEAR(Rig().Position().x, c.rig.x, 1e-2);
    EXPECT_NEAR(Rig().Position().z, c.rig.z, 1e-2);
    EXPECT_NEAR(camera->FollowOffsetPos().Length(), 3.75f, 1e-2) << "the look-ahead keeps its own rule";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FollowCameraOverAFloor,
    ::testing::Values(FloorCase{"Inside", {0, 0, 0}, {1, 0, 0}, {3.75f, 0, 0}, "true"},
                      FloorCase{"FacingTheEastWall", {7, 0, 0}, {1, 0, 0}, {8, 0, 0}, "true"},
                      FloorCase{"InTheNorthEastCorner", {9, 0, 4}, {0, 0, 1}, {8, 0, 3}, "true"},
                      FloorCase{"FacingAwayFromTheWall", {9, 0, 0}, {-1, 0, 0}, {5.25f, 0, 0}, "true"},
                      FloorCase{"AnInactiveFloorHoldsNothing", {7, 0, 0}, {1, 0, 0}, {10.75f, 0, 0}, "false"}),
    LabelName());

TEST_F(FollowCamera, AFloorNarrowerThanTwiceTheInsetKeepsItsMiddle) {
    BuildWith("        _lookBounds: [Strip]\n        _lookBoundsInset: 3\n", true,
              "  - name: Strip\n    position: [0, -0.5, 5]\n    components: [{type: BoxCollider, size: [40, 1, 4]}]\n");
    player->GetTransform().SetPosition({0, 0, 4});
    player->SetTargetLookRotation({0, 0, 1});
    host.PhysicsFrames(600);
    EXPECT_NEAR(Rig().Position().z, 5, 1e-2);
}

TEST_F(FollowCamera, SpeedsBeyondOneStepSnapInOneStep) {
    BuildWith("        _moveLerpSpeed: 100\n        _moveOffsetLerpSpeed: 100\n        _zoomLerpSpeed: 100\n"
              "        _defaultZoom: 5\n        _playerScaleZoomCoef: 0\n");
    host.PhysicsFrames(1);
    EXPECT_NEAR(camera->FollowOffsetPos().z, 3.75f, 1e-4) << "facing +z";
    EXPECT_NEAR(Rig().Position().z, 2 + 3.75f, 1e-4);
    EXPECT_NEAR(camera->CurrentZoom(), 5, 1e-5);
}

TEST_F(FollowCamera, WithoutAPlayerTheRigStandsStill) {
    BuildWith("", false);
    host.PhysicsFrames(50);
    EXPECT_EQ(Rig().Position(), Vec3::Zero());
    EXPECT_NEAR(camera->CurrentZoom(), 1, 1e-6);
}

}  // namespace
