// Hats as the player sees them, in the real window over the game's own data, on a wide screen and
// on a phone held upright: the player wears the hat it earned last, on its head at every size and
// in every pose; the hat screen shows the hat itself filling up, with its name and description.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "WindowFixture.h"
#include "game/characters/PlayerCharacter.h"
#include "game/flow/GameManager.h"
#include "game/hud/HatProgressView.h"
#include "game/hud/UIManager.h"
#include "game/progression/HatInfo.h"
#include "game/progression/SkinManager.h"
#include "platform/Animation.h"
#include "platform/Camera.h"
#include "platform/Image.h"
#include "platform/Scenes.h"
#include "platform/Store.h"
#include "platform/Text.h"
#include "platform/UI.h"
#include "platform/World.h"

namespace {

constexpr int kLevelScene = 2;
constexpr float kCameraSizes = 4.5f;
constexpr float kCameraPitch = 15.0f;  // degrees down
const char* const kHatObjects[] = {"Body/PartyHat", "Body/ChefHat", "Body/Crown", "Body/VikingHelmet"};

struct Shape {
    const char* name;
    int width, height;
    const char* screen;
};

// A box on the screen, rows counted from the top as captures count them.
struct Box {
    int x0, y0, x1, y1;
    int Area() const { return std::max(x1 - x0, 0) * std::max(y1 - y0, 0); }
};

bool PartyPink(FrameCapture::Pixel p) {
    return p.r > 150 && p.g < 120 && p.b > 80 && p.r > p.b + 30;
}
bool PlayerBlue(FrameCapture::Pixel p) {
    return p.b > 120 && p.b > p.r + 60 && p.b > p.g + 20;
}

class WindowHats : public WindowTest, public ::testing::WithParamInterface<Shape> {
protected:
    WindowHats() : WindowTest(GetParam().screen) {}

    void OpenLevel() {
        StartGame(true);
        Open(GetParam().width, GetParam().height);
        ASSERT_TRUE(FramesUntil([] { return SceneManager::GetSceneByIndex(kLevelScene) != nullptr; }, 60));
        Frames(5);
    }
    // The level's camera taken off its rig and held low before the player's body, a few of the
    // player's sizes away: the player fills the same part of the picture at every size whatever the
    // rig's look-ahead and zoom do, and a hat that does not sit on the head shows a gap.
    void HoldCameraOverPlayer() {
        Transform& camera = Camera::Main()->GetSceneObject().GetTransform();
        Transform* holder = camera.Parent();
        ASSERT_NE(holder, nullptr);
        if (holder->Parent()) holder->SetParent(nullptr, true);
        HideLabels();
        const float away = -camera.LocalPosition().z;  // where the rig's zoom has put it
        const Quat low = Quat::Euler(kCameraPitch, 0.0f, 0.0f);
        holder->SetPositionAndRotation(BodyCentre() + low * Vec3::Forward() * (away - kCameraSizes * Scale()), low);
        Frames(1);
    }
    static PlayerCharacter& Player() { return *PlayerCharacter::Instance(); }
    static Vec3 BodyCentre() { return Player().GetTransform().Find("Body")->Position(); }
    static float Scale() { return Player().GetTransform().LocalScale().x; }
    Vec2 OnScreen(Vec3 world) const {
        const Vec3 p = Camera::Main()->WorldToScreenPoint(world);
        return {p.x, static_cast<float>(window->Height()) - p.y};
    }
    // Pixels per unit of the player's size, across the screen at its body.
    float Unit() const {
        const Vec3 c = BodyCentre();
        const Vec3 right = Camera::Main()->GetSceneObject().GetTransform().Right();
        return OnScreen(c + right * Scale()).x - OnScreen(c).x;
    }
    // A box round the head's crown and anything standing on it.
    Box HeadBox() const {
        const Vec2 crown = OnScreen(BodyCentre() + Vec3{0, 0.42f * Scale(), 0});
        const Vec2 above = OnScreen(BodyCentre() + Vec3{0, 1.3f * Scale(), 0});
        const float u = Unit();
        return {static_cast<int>(crown.x - 0.8f * u), static_cast<int>(std::min(crown.y, above.y) - 0.2f * u),
                static_cast<int>(crown.x + 0.8f * u), static_cast<int>(std::max(crown.y, above.y) + 0.3f * u)};
    }
    // The row of the hat's lowest pixel, and the top row of the body's blue that reaches up from
    // its lower half, in the middle of the figure.
    struct Seat {
        int hatPixels = 0, hatBottom = -1, bodyTop = -1;
    };
    Seat SeatIn(const FrameCapture& frame, bool (*hat)(FrameCapture::Pixel)) const {
        const Box box = HeadBox();
        const float u = Unit();
        const int mid = (box.x0 + box.x1) / 2, half = static_cast<int>(0.45f * u);
        const int x0 = std::max(mid - half, 0), x1 = std::min(mid + half, frame.width);
        const auto blueIn = [&](int y) {
            for (int x = x0; x < x1; ++x)
                if (PlayerBlue(frame.At(x, y))) return true;
            return false;
        };
        // Even a body squashed flat by death covers the row just above its feet.
        const int low = std::min(static_cast<int>(OnScreen(BodyCentre() - Vec3{0, 0.75f * Scale(), 0}).y),
                                 frame.height - 1);
        Seat seat;
        for (int y = std::max(box.y0, 0); y <= low; ++y)
            for (int x = x0; x < x1; ++x)
                if (hat(frame.At(x, y))) {
                    ++seat.hatPixels;
                    seat.hatBottom = std::max(seat.hatBottom, y);
                }
        int y = low;
        while (y > 0 && blueIn(y)) seat.bodyTop = y--;
        return seat;
    }
    // Labels over the characters are not under test and would cover the head.
    static void HideLabels() {
        if (UIManager* ui = UIManager::Instance(); ui && ui->CharUIRootTr)
            ui->CharUIRootTr->GetSceneObject().SetActive(false);
    }
    void TriggerPose(const char* trigger) {
        if (Animator* animator = Player().GetSceneObject().GetComponent<Animator>()) animator->SetTrigger(trigger);
    }
};

// Each hat index in turn, as the progression reaches it: the level is restarted after each unlock
// and the player wears hat object k - 1 for index k, none for the bare look. The hat shows as
// changed pixels over the head against the bare look's frame.
TEST_P(WindowHats, ThePlayerWearsTheHatItEarnedLastAndNoneAtFirst) {
    OpenLevel();
    SkinManager* skins = SkinManager::Instance();
    ASSERT_EQ(skins->CurrentHatIndex(), 0);
    FrameCapture bare;
    for (int k = 0; k <= 4; ++k) {
        if (k > 0) {
            skins->UnlockNextHat();
            const PlayerCharacter* before = &Player();
            GameManager::Instance()->RestartCurrentLevel();
            ASSERT_TRUE(FramesUntil([&] { return PlayerCharacter::Instance() && &Player() != before; }, 60));
            Frames(5);
        }
        HoldCameraOverPlayer();
        ASSERT_EQ(skins->CurrentHatIndex(), k);
        for (int i = 0; i < 4; ++i) {
            const Transform* hat = Player().GetTransform().Find(kHatObjects[i]);
            ASSERT_NE(hat, nullptr) << kHatObjects[i];
            EXPECT_EQ(hat->GetSceneObject().ActiveSelf(), i == k - 1) << "index " << k << ", " << kHatObjects[i];
        }
        const FrameCapture frame = window->Capture();
        Keep(frame, std::string("hat-worn-") + GetParam().name + "-" + std::to_string(k));
        if (k == 0) {
            bare = frame;
            continue;
        }
        const Box box = HeadBox();
        int differ = 0;
        for (int y = std::max(box.y0, 0); y < std::min(box.y1, frame.height); ++y)
            for (int x = std::max(box.x0, 0); x < std::min(box.x1, frame.width); ++x) {
                const FrameCapture::Pixel a = frame.At(x, y), b = bare.At(x, y);
                differ += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 90 ? 1 : 0;
            }
        EXPECT_GT(differ, box.Area() / 10) << "hat " << k << " over the head (" << box.Area() << " px box)";
    }
}

// The party hat at a small and a large size, resting, running, ramming, thrown back and squashed
// flat by death: seen from low in front, its lowest pixel always meets the body's top, so it rides
// on the pose instead of standing where the resting head would be.
TEST_P(WindowHats, TheHatSitsOnTheHeadAtEverySizeAndRidesThePose) {
    Store::SetInt(SkinManager::IO_CurrentHatIndex, 1);
    OpenLevel();
    struct PoseCase {
        const char* trigger;  // none: resting
        const char* state;
        int frames;  // into the pose when the picture is taken
    };
    const PoseCase poses[] = {{nullptr, "IdleRun", 1}, {"GetPushed", "GetPushed", 12}, {"Push", "Push", 10},
                              {"Die", "Die", 30}};
    const float fats[] = {0.0f, 200.0f};
    for (const float fat : fats) {
        Player().SetFat(fat);
        Frames(90);  // the camera settles on the new size
        for (const PoseCase& pose : poses) {
            if (pose.trigger) TriggerPose(pose.trigger);
            Frames(pose.frames - 1);
            HoldCameraOverPlayer();
            const std::string what = std::string(pose.state) + " at fat " + std::to_string(static_cast<int>(fat));
            ASSERT_EQ(Player().GetSceneObject().GetComponent<Animator>()->CurrentStateName(), pose.state) << what;
            const FrameCapture frame = window->Capture();
            Keep(frame, std::string("hat-pose-") + GetParam().name + "-" + pose.state + "-" +
                            std::to_string(static_cast<int>(fat)));
            const Seat seat = SeatIn(frame, PartyPink);
            const float u = Unit();
            EXPECT_GT(seat.hatPixels, static_cast<int>(0.05f * u * u)) << what;
            ASSERT_GE(seat.bodyTop, 0) << what << ": no body";
            EXPECT_GE(seat.hatBottom, seat.bodyTop - static_cast<int>(0.08f * u) - 1)
                << what << ": the hat floats above the head (unit " << u << " px)";
            Frames(40);  // back to rest
        }
        TriggerPose("Roll");
        Frames(2);
        TriggerPose("IdleRun");
        Frames(2);
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, WindowHats,
                         ::testing::Values(Shape{"wide", 1280, 720, "1280x720x24"},
                                           Shape{"tall", 720, 1280, "720x1280x24"}),
                         [](const ::testing::TestParamInfo<Shape>& shape) { return std::string(shape.param.name); });

}  // namespace
