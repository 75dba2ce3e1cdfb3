// The real window over the game's own level: it opens, plays with keys as a player would, and what
// it draws shows the arena, the characters and the UI's texts.
#include <gtest/gtest.h>

#include <vector>

#include "WindowFixture.h"
#include "app/GameRun.h"
#include "game/characters/PlayerCharacter.h"
#include "platform/Animation.h"
#include "platform/Scenes.h"
#include "platform/UI.h"
#include "platform/World.h"
#include "runtime/data/LoadError.h"

namespace {

class WindowPlay : public WindowTest {};

TEST_F(WindowPlay, TheLevelPlaysWithKeysAndShowsArenaCharactersAndTexts) {
    ASSERT_NO_FATAL_FAILURE(OpenGame(true));
    ASSERT_EQ(SceneManager::GetSceneByIndex(TutorialScene), nullptr);
    PlayerCharacter* player = FindObjectOfType<PlayerCharacter>();
    ASSERT_NE(player, nullptr);
    // Short presses: the opponents start far off, so nobody rams the player meanwhile.
    const auto position = [&] { return player->GetSceneObject().GetTransform().Position(); };
    Frames(10);
    const Vec3 start = position();
    Key(SDL_SCANCODE_D, true);
    Frames(40);
    Key(SDL_SCANCODE_D, false);
    const Vec3 right = position();
    Key(SDL_SCANCODE_W, true);
    Frames(40);
    Key(SDL_SCANCODE_W, false);
    const Vec3 up = position();
    EXPECT_GT(right.x - start.x, 1.0f) << "D steers to the right (world +x)";
    EXPECT_GT(up.z - right.z, 1.0f) << "W steers up the screen (world +z)";
    const Animator* animator = player->GetSceneObject().GetComponent<Animator>();
    ASSERT_NE(animator, nullptr);
    EXPECT_FALSE(animator->CurrentStateName().empty()) << "the pose graph runs";
    const FrameCapture frame = window->Capture();
    Keep(frame, "level");
    EXPECT_GT(DistinctColours(frame), 200) << "a lit, textured scene, not a flat clear";
}

// The bot plays in the window for someone to watch: it steers through the same touch input, and
// the window's own keys are left out of the play and of its recording.
TEST_F(WindowPlay, WithTheBotTheLevelPlaysInTheWindowAndTheKeysStayOut) {
    StartGame(true);
    ReplayFile recording;
    RunSettings settings;
    settings.autoplay = true;
    settings.out = nullptr;
    settings.record = &recording;
    GameRun run(host, settings);
    Open(1280, 720, {}, &run);
    ASSERT_TRUE(FramesUntil([] { return PlayerCharacter::Instance() != nullptr; }, 30));
    const Vec3 start = PlayerCharacter::Instance()->GetTransform().Position();
    Key(SDL_SCANCODE_D, true);
    Frames(120);
    Key(SDL_SCANCODE_D, false);
    Frames(2);
    const Vec3 end = PlayerCharacter::Instance()->GetTransform().Position();
    EXPECT_GT(Vec3::Distance(start, end), 1.0f) << "the bot steered the player";
    int botOps = 0;
    for (const ReplayFrame& frame : recording.frames)
        for (const InputOp& op : frame.ops) {
            EXPECT_NE(op.kind, InputOp::Kind::KeyDown) << "a window key went into the play";
            botOps += op.kind == InputOp::Kind::Move ? 1 : 0;
        }
    EXPECT_GT(botOps, 0);
}

TEST_F(WindowPlay, AFreshStartOpensOnTheTutorial) {
    ASSERT_NO_FATAL_FAILURE(OpenGame(false));
    Frames(30);
    const FrameCapture frame = window->Capture();
    Keep(frame, "tutorial");
    EXPECT_GT(DistinctColours(frame), 200);
    const auto white = [](FrameCapture::Pixel p) { return p.r > 235 && p.g > 235 && p.b > 235; };
    EXPECT_GT(Count(frame, 0, 0, frame.width, frame.height, white), 500) << "the tutorial's texts";
}

}  // namespace
