// The autoplay bot in a small arena, playing through the real touch path only: it runs from a
// heavier character, rams a lighter one, and taps a button the UI's hit test says it would hit.
#include <gtest/gtest.h>

#include "app/bot/AutoplayBot.h"
#include "game/characters/PlayerCharacter.h"
#include "platform/Button.h"
#include "platform/Physics.h"
#include "runtime/input/InputFeed.h"
#include "support/GameScene.h"
#include "support/ParamNames.h"

namespace {

constexpr float Frame = 1.0f / 60.0f;

class AutoplayBotTest : public GameSceneTest {
protected:
    void BuildArena(std::string_view opponentFat, std::string_view hudChildren = "") {
        InputFeed::SetScreenSize(1280, 720);
        Build(ArenaYaml("        _initialFat: 50\n",
                        std::string("        _initialFat: ") + std::string(opponentFat) + "\n"));
        Build(JoystickAreaYaml(hudChildren));
        host.Frame(Frame);
        player = PlayerCharacter::Instance();
        ASSERT_NE(player, nullptr);
        player->GetSceneObject().GetComponent<Rigidbody>()->SetDrag(10);
    }
    // Seconds of play with the bot feeding the input before every frame.
    void Play(float seconds) {
        for (float t = 0; t < seconds; t += Frame) {
            bot.BeforeFrame(Frame);
            host.Frame(Frame);
        }
    }
    float PlayerX() const { return player->GetTransform().Position().x; }

    std::vector<InputOp> fed;
    AutoplayBot bot{[this](const InputOp& op) {
        fed.push_back(op);
        op.Apply();
    }};
    PlayerCharacter* player = nullptr;
};

// The opponent stands 5 m to the player's right (+x).
struct RivalCase {
    const char* label;
    const char* opponentFat;
    float direction;  // sign of the player's motion along x
};

class BotMeetsARival : public AutoplayBotTest, public ::testing::WithParamInterface<RivalCase> {};

TEST_P(BotMeetsARival, ItRunsFromAHeavierOneAndRamsALighterOne) {
    BuildArena(GetParam().opponentFat);
    const float start = PlayerX();
    Play(0.5f);
    EXPECT_GT((PlayerX() - start) * GetParam().direction, 0.5f);
    for (const InputOp& op : fed) EXPECT_NE(op.kind, InputOp::Kind::KeyDown) << "touches only";
}

INSTANTIATE_TEST_SUITE_P(Rivals, BotMeetsARival,
                         ::testing::Values(RivalCase{"Heavier", "100", -1.0f},
                                           RivalCase{"Lighter", "20", 1.0f},
                                           RivalCase{"HeavierWithinThePlayersTenPercentEdge", "52", 1.0f}),
                         LabelName());

TEST_F(AutoplayBotTest, ItTapsAButtonThatShowsAndOnlyOnce) {
    BuildArena("100", R"(      - name: Next
        components:
          - type: RectTransform
            anchorMin: [0.5, 0.5]
            anchorMax: [0.5, 0.5]
            sizeDelta: [200, 80]
          - type: Image
          - type: Button
)");
    Button* button = Find<Button>("Next");
    ASSERT_NE(button, nullptr);
    int clicks = 0;
    button->Event_OnClick.Subscribe([&] {
        ++clicks;
        button->GetSceneObject().SetActive(false);
    });
    Play(1.0f);
    EXPECT_EQ(clicks, 1);
}

// A button under another target cannot be pressed: the bot keeps playing instead of waiting on it.
TEST_F(AutoplayBotTest, AButtonCoveredByAnotherTargetDoesNotStopThePlay) {
    BuildArena("100", R"(      - name: Next
        components:
          - type: RectTransform
            sizeDelta: [200, 80]
          - type: Image
          - type: Button
      - name: Cover
        components:
          - type: RectTransform
            sizeDelta: [300, 100]
          - type: Image
            color: [0, 0, 0, 0.5]
)");
    int clicks = 0;
    Find<Button>("Next")->Event_OnClick.Subscribe([&] { ++clicks; });
    const float start = PlayerX();
    Play(1.0f);
    EXPECT_EQ(clicks, 0);
    EXPECT_LT(PlayerX() - start, -0.5f) << "it still runs from the heavier rival";
}

}  // namespace
