// The player's character: joystick steps become impulses and movement events; hats; sugar-rush
// feedback; death and the level's end switch the joystick off.
#include <gtest/gtest.h>

#include "game/camera/CameraFollow.h"
#include "game/characters/PlayerCharacter.h"
#include "game/flow/LevelController.h"
#include "game/hud/FoodFever.h"
#include "game/input/JoystickInputController.h"
#include "platform/Animation.h"
#include "platform/Haptics.h"
#include "platform/Physics.h"
#include "platform/Store.h"
#include "runtime/services/HapticsRecorder.h"
#include "runtime/services/SoundRecorder.h"
#include "support/GameScene.h"
#include "support/TempStore.h"

namespace {

// SetUp is split from Start so that a derived fixture can build a different arena. The tests raise
// the joystick's event by hand instead of simulating touches, and the event log records what the
// player raises in answer.
class Player : public GameSceneTest {
protected:
    void SetUp() override { Start(ArenaYaml()); }
    void Start(const std::string& yaml) {
        Build(yaml);
        host.Frame(0.02f);
        player = PlayerCharacter::Instance();
        joystick = JoystickInputController::Instance();
        ASSERT_NE(player, nullptr);
        // Subscribed after the first frame, so the log holds just what the test itself causes.
        player->Event_FirstMove.Subscribe([this] { log.push_back("first"); });
        player->Event_Move.Subscribe([this] { log.push_back("move"); });
    }
    Rigidbody& Body() { return *player->GetSceneObject().GetComponent<Rigidbody>(); }
    // What the joystick raises once per physics step while held.
    void Stick(Vec2 axis) { joystick->Event_OnUpdate.Raise(axis); }

    PlayerCharacter* player = nullptr;
    JoystickInputController* joystick = nullptr;
    std::vector<std::string> log;
};

// The impulse equals the stick's deflection times the move speed: 100 at fat 0, doubled during a
// sugar rush.
TEST_F(Player, AFullRightStickPushesAlongWorldXAndTurnsTheTargetThere) {
    const struct {
        bool sugarRush;
        float impulse;
    } rows[] = {{false, 100}, {true, 200}};
    for (const auto& r : rows) {
        if (r.sugarRush) {
            // Fat is set to 0 first so that the speed underneath is the plain 100 and the 200
            // comes from the rush alone.
            player->SetFat(0);
            player->SetSugarRushFat(1000);
        }
        // Impulses add to the velocity already there, so it is cleared to read each one by itself.
        Body().SetVelocity({});
        Stick({1, 0});
        EXPECT_EQ(Body().Velocity(), Vec3(r.impulse, 0, 0)) << "sugar rush " << r.sugarRush;
        EXPECT_TRUE(Approximately(player->TargetLookRotation(), Quat::LookRotation({1, 0, 0})));
    }
    Body().SetVelocity({});
    // The rush of the last row is still on, as no time has passed: half a stick at 200 gives 100.
    Stick({0, -0.5f});
    EXPECT_EQ(Body().Velocity(), Vec3(0, 0, -100)) << "the stick's y drives world z";
}

TEST_F(Player, TheFirstStepRaisesFirstMoveThenMoveAndLaterStepsOnlyMove) {
    Stick({0.5f, 0});
    Stick({0.5f, 0});
    EXPECT_EQ(log, (std::vector<std::string>{"first", "move", "move"}));
}

TEST_F(Player, StepsWhilePushedOrFrozenDoNothing) {
    // The push has no direction, so it adds no velocity and any movement would have to come from
    // the stick.
    player->BellyPush({}, 0.5f, "");
    Stick({1, 0});
    EXPECT_EQ(Body().Velocity(), Vec3());
    // 30 frames make 0.6 s, longer than the push of 0.5 s, so from here on the freeze alone holds
    // the player back.
    host.Frames(30, 0.02f);
    player->SetCanMove(false);
    EXPECT_FALSE(joystick->IsActive());
    Stick({1, 0});
    // Neither blocked step was logged or used up the first move, which is why the last step still
    // raises "first".
    EXPECT_TRUE(log.empty());
    player->SetCanMove(true);
    EXPECT_TRUE(joystick->IsActive());
    Stick({1, 0});
    EXPECT_EQ(log, (std::vector<std::string>{"first", "move"}));
}

TEST_F(Player, DeathSwitchesTheJoystickOff) {
    ASSERT_TRUE(joystick->IsActive());
    player->Die();
    EXPECT_FALSE(joystick->IsActive());
    EXPECT_TRUE(player->CanMove()) << "being able to move is the tutorial's switch, not death's";
}

TEST_F(Player, TheLevelsEndSwitchesTheJoystickOff) {
    LevelController::Instance()->SetLevelSuccess();
    EXPECT_FALSE(joystick->IsActive());
    EXPECT_FALSE(player->IsDead());
}

TEST_F(Player, GrowingPullsTheCameraBack) {
    player->SetFat(50);  // scale 3.5
    // The offset is 12 times the body scale, here 42, and is set at once, without a frame.
    EXPECT_FLOAT_EQ(CameraFollow::Instance()->CameraExtraZoomOffset(), 12 * 3.5f);
}

TEST_F(Player, ASugarRushPlaysItsFeedbackAndTheBannerOnlyOutsideTheShowdown) {
    auto* sounds = host.System<SoundRecorder>();
    auto* haptics = host.System<HapticsRecorder>();
    SceneObject& banner = Find<FoodFever>("Banner")->GetSceneObject();
    const struct {
        bool showDown;
        bool bannerShown;
    } rows[] = {{false, true}, {true, false}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.showDown ? "in the showdown" : "before the showdown");
        // Hidden again for each row, since the first rush leaves the banner showing.
        banner.SetActive(false);
        if (r.showDown) LevelController::Instance()->StartShowDown();
        sounds->Clear();  // the showdown's own sounds
        // Feedback belongs to the start of a rush, so the rush of the first row has to end before
        // this call can start another.
        player->SetSugarRushFat(1000);
        EXPECT_EQ(sounds->Played(), (std::vector<std::string>{"gobig", "inflate"}));
        EXPECT_EQ(banner.ActiveSelf(), r.bannerShown);
        EXPECT_EQ(banner.GetComponent<Animator>()->IsTriggerArmed("Show"), true) << "armed by the first rush";
        // 600 steps of 0.02 s are 12 s.
        host.PhysicsFrames(600);  // the rush runs out
    }
    // The haptics are never cleared, so these are the pulses of both rows: one for each rush, in
    // the showdown or not.
    EXPECT_EQ(haptics->Pulses(), (std::vector<HapticKind>{HapticKind::LightImpact, HapticKind::LightImpact}));
}

class PlayerWithHats : public Player {
protected:
    // Replaces the base SetUp instead of calling it, because the arena must be built once, with
    // the hats, and after the chosen index is stored.
    void SetUp() override {
        Store::SetInt("CurHatIndex", 2);
        Start(ArenaYaml("        _hats: [Player/Hat1, Player/Hat2, Player/Hat3]\n", "",
                        "      - {name: Hat1}\n      - {name: Hat2}\n      - {name: Hat3}\n"));
    }
    // A member, so it exists before SetUp writes the hat index and lasts until the test is over.
    TempStore store;
};

TEST_F(PlayerWithHats, OnlyTheChosenHatShows) {
    std::vector<bool> shown;
    for (Transform* hat : player->GetTransform().Children())
        shown.push_back(hat->GetSceneObject().ActiveSelf());
    // Index 2 shows the second of three hats, so the stored number counts from 1.
    EXPECT_EQ(shown, (std::vector<bool>{false, true, false}));
}

}  // namespace
