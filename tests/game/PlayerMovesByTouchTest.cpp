// End to end: a finger on the joystick area, dragged right and held, moves the player's capsule
// through the real physics world and turns it to face +x.
#include <gtest/gtest.h>

#include "game/characters/PlayerCharacter.h"
#include "platform/Physics.h"
#include "runtime/input/InputFeed.h"
#include "support/GameScene.h"

namespace {

class PlayerMovesByTouch : public GameSceneTest {};

TEST_F(PlayerMovesByTouch, ADragToTheRightHeldForASecondMovesAndTurnsThePlayer) {
    InputFeed::SetScreenSize(1280, 720);
    Build(ArenaYaml());
    Build(JoystickAreaYaml());
    host.Frame(0.02f);
    PlayerCharacter* player = PlayerCharacter::Instance();
    ASSERT_NE(player, nullptr);
    player->GetSceneObject().GetComponent<Rigidbody>()->SetDrag(10);  // a sensible top speed
    for (Character* c : FindObjectsOfType<Character>())  // out of the way: a ram would stop the run
        if (c != player) c->GetTransform().SetPosition({0, 1, 30});
    std::vector<int> moveSteps;
    int step = 0;
    player->Event_Move.Subscribe([&] { moveSteps.push_back(step); });
    const Vec3 start = player->GetTransform().Position();

    InputFeed::TouchDown(0, {640, 360});
    step = 1;
    host.Frame(0.02f);
    InputFeed::TouchMove(0, {690, 360});  // a full deflection to the right
    for (step = 2; step <= 51; ++step) host.Frame(0.02f);

    std::vector<int> expected;
    for (int s = 2; s <= 51; ++s) expected.push_back(s);
    EXPECT_EQ(moveSteps, expected) << "every step from the second raises a move";
    const Vec3 end = player->GetTransform().Position();
    EXPECT_GT(end.x - start.x, 5.0f) << "the body moved right through the physics world";
    EXPECT_NEAR(end.z, start.z, 1e-3);
    EXPECT_NEAR(end.y, start.y, 1e-3);
    EXPECT_LT(Vec3::Angle(player->GetTransform().Forward(), Vec3::Right()), 1.0f) << "it faces +x";
}

}  // namespace
