// A window's play is recorded through the same feed as the bot's: a session played with keys in
// the real window (SDL events, frames of uneven length) replays headless to the same end.
#include <gtest/gtest.h>

#include <cstdio>
#include <regex>
#include <string>
#include <vector>

#include "app/GameRun.h"
#include "app/GameWindow.h"
#include "app/headless/PlaySession.h"
#include "game/characters/PlayerCharacter.h"
#include "platform/Transform.h"
#include "runtime/core/Host.h"
#include "runtime/data/DataLoader.h"
#include "runtime/data/LoadError.h"
#include "support/CommandRun.h"
#include "support/SdlEvents.h"
#include "support/TempDir.h"
#include "support/XvfbDisplay.h"

namespace {

struct Stroke {
    int frame;  // the frame before which the key changes
    SDL_Scancode key;
    bool down;
};

// Steering through the tutorial's first lesson, with taps shorter than a physics step among the
// holds, and Enter for whatever button shows.
constexpr Stroke Strokes[] = {
    {20, SDL_SCANCODE_D, true},        {80, SDL_SCANCODE_D, false},     {81, SDL_SCANCODE_W, true},
    {82, SDL_SCANCODE_W, false},       {120, SDL_SCANCODE_UP, true},    {121, SDL_SCANCODE_LEFT, true},
    {200, SDL_SCANCODE_UP, false},     {201, SDL_SCANCODE_LEFT, false}, {230, SDL_SCANCODE_RETURN, true},
    {231, SDL_SCANCODE_RETURN, false}, {260, SDL_SCANCODE_S, true},     {330, SDL_SCANCODE_S, false},
    {331, SDL_SCANCODE_A, true},       {332, SDL_SCANCODE_A, false},    {360, SDL_SCANCODE_D, true},
    {420, SDL_SCANCODE_D, false},
};
constexpr int RecordedFrames = 480;
// A window's frames are as long as the machine makes them: here 60, 144 and 30 a second in turn.
constexpr float FrameTimes[] = {1.0f / 60.0f, 1.0f / 144.0f, 1.0f / 30.0f, 1.0f / 144.0f};

struct End {
    float x = 0, z = 0, fat = 0;
};

TEST(WindowRecording, AKeyboardSessionInAWindowReplaysHeadlessToTheSameEnd) {
    XvfbDisplay display("1280x720x24");
    if (!display.Running()) GTEST_SKIP() << display.Why();
    TempDir dir;
    AppOptions app;
    app.gameData = BR_DATA_DIR;
    app.userData = dir / "user";
    app.record = dir / "window.replay";
    app.seed = 11;

    End played;
    Vec3 start;
    {
        PlaySession session(app);
        HostOptions options;
        ASSERT_TRUE(session.Prepare(options));
        Host host(options);
        DataLoader loader(app.gameData);
        std::vector<LoadError> errors;
        ASSERT_TRUE(loader.LoadAssetsAndTemplates(errors) && loader.RegisterScenes(host.Scenes(), errors));
        session.Started();
        host.Scenes().LoadAdditive(0);
        GameRun run(host, session.Settings(true, {}));
        WindowOptions windowOptions;
        windowOptions.width = 1280;
        windowOptions.height = 720;
        windowOptions.sound = false;
        windowOptions.capFrameRate = false;
        GameWindow window(host, windowOptions, &run);
        ASSERT_TRUE(window.Open());
        size_t next = 0;
        for (int frame = 0; frame < RecordedFrames; ++frame) {
            for (; next < std::size(Strokes) && Strokes[next].frame == frame; ++next) {
                SDL_Event key = KeyEvent(Strokes[next].key, Strokes[next].down);
                SDL_PushEvent(&key);
            }
            window.Frame(FrameTimes[frame % std::size(FrameTimes)]);
            if (frame == 0) start = PlayerCharacter::Instance()->GetTransform().Position();
        }
        const PlayerCharacter* player = PlayerCharacter::Instance();
        ASSERT_NE(player, nullptr);
        played = {player->GetTransform().Position().x, player->GetTransform().Position().z,
                  player->CurrentFatAmount()};
        ASSERT_TRUE(session.Finish());
    }
    EXPECT_GT(std::abs(played.x - start.x) + std::abs(played.z - start.z), 1.0f) << "the keys steered";

    const CommandResult replayed =
        RunCommand(std::string(BR_APP_PATH) + " --verbose --replay " + app.record.string());
    ASSERT_EQ(replayed.exitCode, 0) << replayed.output;
    EXPECT_TRUE(replayed.Says("ran " + std::to_string(RecordedFrames) + " frames headless"))
        << replayed.output;
    std::smatch end;
    const std::regex line(R"(end: player at \(([-0-9.]+), ([-0-9.]+)\), fat ([0-9.]+) kg)");
    ASSERT_TRUE(std::regex_search(replayed.output, end, line)) << replayed.output;
    EXPECT_NEAR(std::stof(end[1]), played.x, 1e-3f) << replayed.output;
    EXPECT_NEAR(std::stof(end[2]), played.z, 1e-3f) << replayed.output;
    EXPECT_NEAR(std::stof(end[3]), played.fat, 1e-2f) << replayed.output;
}

}  // namespace
