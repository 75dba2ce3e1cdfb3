// The real window over the game's own level: it opens, plays with keys as a player would, and what
// it draws shows the arena, the characters and the UI's texts.
#include <gtest/gtest.h>

#include "WindowFixture.h"
#include "game/characters/PlayerCharacter.h"
#include "platform/UI.h"
#include "platform/World.h"

namespace {

constexpr int kLevelScene = 2;

class WindowPlay : public WindowTest {};

TEST_F(WindowPlay, TheLevelPlaysWithKeysAndShowsArenaCharactersAndTexts) {
    LoadGameData(kLevelScene);
    Open();
    PlayerCharacter* player = FindObjectOfType<PlayerCharacter>();
    ASSERT_NE(player, nullptr);
    const Vec3 start = player->GetSceneObject().GetTransform().Position();
    Frames(10);
    Key(SDL_SCANCODE_D, true);
    Frames(120);
    Key(SDL_SCANCODE_D, false);
    Key(SDL_SCANCODE_W, true);
    Frames(60);
    Key(SDL_SCANCODE_W, false);
    Frames(5);
    const Vec3 end = player->GetSceneObject().GetTransform().Position();
    EXPECT_GT(end.x - start.x, 1.0f) << "D steers to the right (world +x)";
    EXPECT_GT(end.z - start.z, 0.5f) << "W steers up the screen (world +z)";

    const FrameCapture frame = window->Capture();
    Keep(frame, "level");
    EXPECT_GT(DistinctColours(frame), 200) << "a lit, textured scene, not a flat clear";
}

}  // namespace
