// The follow camera: the rig leads the player along its facing, the camera pulls back with the
// player's size and its sugar rush, everything eased in the physics step.
#include <gtest/gtest.h>

#include <string>

#include "game/camera/CameraFollow.h"
#include "game/characters/PlayerCharacter.h"
#include "support/FoodArena.h"

namespace {

class FollowCamera : public FoodArenaTest {
protected:
    void SetUp() override { AddFoodTemplates(); }
    void BuildWith(std::string_view rigFields, bool withPlayer = true) {
        std::string objects = "  - name: Rig\n    components:\n      - type: CameraFollow\n        _cameraTr: Rig/Cam\n";
        objects += std::string(rigFields);
        objects += "    children:\n      - name: Cam\n        position: [0, 0, -1]\n        components: [{type: Camera}]\n";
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
