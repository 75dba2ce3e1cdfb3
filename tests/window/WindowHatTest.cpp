// Hats as the player sees them, in the real window over the game's own data, on a wide screen and
// on a phone held upright: the player wears the hat it earned last, on its head at every size and
// in every pose; the hat screen shows the hat itself filling up, with its name and description.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "WindowFixture.h"
#include "game/characters/Character.h"
#include "game/characters/PlayerCharacter.h"
#include "game/flow/GameManager.h"
#include "game/hud/CharacterInfo.h"
#include "game/hud/HatProgressView.h"
#include "game/hud/UIManager.h"
#include "game/hud/WinLoseView.h"
#include "game/progression/HatInfo.h"
#include "game/progression/SkinManager.h"
#include "platform/Animation.h"
#include "platform/Button.h"
#include "platform/Camera.h"
#include "platform/Image.h"
#include "platform/Store.h"
#include "platform/Text.h"
#include "platform/UI.h"
#include "platform/World.h"
#include "support/ParamNames.h"
#include "support/SdlEvents.h"

namespace {

constexpr float CameraSizes = 4.5f;
constexpr float CameraPitch = 15.0f;   // degrees down
constexpr float OverTheFence = 50.0f;  // the tutorial starts the player by a fence behind it
const char* const HatObjects[] = {"Body/Hats/PartyHat", "Body/Hats/ChefHat", "Body/Hats/Crown",
                                  "Body/Hats/VikingHelmet"};

// A box on the screen, rows counted from the top as captures count them.
struct Box {
    int x0, y0, x1, y1;
    int Area() const { return std::max(x1 - x0, 0) * std::max(y1 - y0, 0); }
};

bool PartyPink(FrameCapture::Pixel p) {  // #FF4FA3 lit, not the walls' duller pink
    return p.r > 150 && p.g < 120 && p.b > p.g + 40 && p.r > p.b + 30;
}
bool PlayerBlue(FrameCapture::Pixel p) {
    return p.b > 120 && p.b > p.r + 60 && p.b > p.g + 20;
}

// The window at one screen shape over the game's own data, opened on a normal level.
class HatWindow : public WindowTest {
protected:
    explicit HatWindow(const WindowShape& shape) : WindowTest(shape) {}

    std::string Named(const std::string& what) const { return "hat-" + what + "-" + Shape().label; }
    void OpenLevel() {
        ASSERT_NO_FATAL_FAILURE(OpenGame(true));
        Frames(5);
    }
    // The level's camera taken off its rig and held low before the player's body, a few of the
    // player's sizes away: the player fills the same part of the picture at every size whatever the
    // rig's look-ahead and zoom do, and a hat that does not sit on the head shows a gap.
    void HoldCameraOverPlayer(float pitch = CameraPitch) {
        Transform& camera = Camera::Main()->GetSceneObject().GetTransform();
        Transform* holder = camera.Parent();
        ASSERT_NE(holder, nullptr);
        if (holder->Parent()) holder->SetParent(nullptr, true);
        HideLabels();
        const float away = -camera.LocalPosition().z;  // where the rig's zoom has put it
        const Quat low = Quat::Euler(pitch, 0.0f, 0.0f);
        holder->SetPositionAndRotation(BodyCentre() + low * Vec3::Forward() * (away - CameraSizes * Scale()),
                                       low);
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
                static_cast<int>(crown.x + 0.8f * u),
                static_cast<int>(std::max(crown.y, above.y) + 0.3f * u)};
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
        // The hat: the band of rows with its colour (across gaps as thin as its trim) that holds
        // the most of it, so that food or walls of a like colour elsewhere do not count.
        Seat seat;
        const int gapRows = static_cast<int>(0.12f * u) + 1;
        int bandPixels = 0, bandBottom = -1;
        const auto endBand = [&] {
            if (bandPixels > seat.hatPixels) seat.hatPixels = bandPixels, seat.hatBottom = bandBottom;
            bandPixels = 0;
            bandBottom = -1;
        };
        for (int y = std::max(box.y0, 0); y <= low; ++y) {
            int inRow = 0;
            for (int x = x0; x < x1; ++x) inRow += hat(frame.At(x, y)) ? 1 : 0;
            if (inRow > 0) {
                bandPixels += inRow;
                bandBottom = y;
            } else if (bandBottom >= 0 && y - bandBottom > gapRows) {
                endBand();
            }
        }
        endBand();
        int y = low;
        while (y > 0 && blueIn(y)) seat.bodyTop = y--;
        return seat;
    }
    // Labels over the characters and their plates are not under test and would cover the head.
    static void HideLabels() {
        if (UIManager* ui = UIManager::Instance(); ui && ui->CharUIRootTr)
            ui->CharUIRootTr->GetSceneObject().SetActive(false);
        for (CharacterInfo* plate : FindObjectsOfType<CharacterInfo>())
            plate->GetSceneObject().SetActive(false);
    }
    // A mouse click in the middle of a rectangle of the UI model (screen pixels, y up).
    void Click(const Rect& r) {
        const int x = static_cast<int>(r.x + r.width / 2);
        const int y = window->Height() - static_cast<int>(r.y + r.height / 2);
        for (const Uint32 type : {SDL_MOUSEMOTION, SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            SDL_Event e = MouseEvent(type, x, y);
            SDL_PushEvent(&e);
            Frames(2);
        }
    }
    // A level won as a player wins it (started with a key, its opponents gone) from the bare look
    // and `storedPercent` of the next hat, up to the win screen with its button `next` shown.
    void WinTheLevel(int storedPercent, Button*& next) {
        Store::SetInt(SkinManager::IO_CurrentHatIndex, 0);
        Store::SetInt(SkinManager::IO_NextHatProgressPercent, storedPercent);
        OpenLevel();
        Key(SDL_SCANCODE_W, true);
        Frames(10);
        Key(SDL_SCANCODE_W, false);
        for (Character* c : FindObjectsOfType<Character>())
            if (!c->IsPlayer()) c->Die();
        next = Find<Button>("BtnNext");
        ASSERT_NE(next, nullptr);
        ASSERT_TRUE(FramesUntil([&] { return next->GetSceneObject().ActiveInHierarchy(); }, 120));
    }
    void TriggerPose(const char* trigger) {
        if (Animator* animator = Player().GetSceneObject().GetComponent<Animator>())
            animator->SetTrigger(trigger);
    }
    // Out of any pose at once: every state gives way to the roll, and the roll to rest.
    void BackToRest() {
        TriggerPose("Roll");
        Frames(2);
        TriggerPose("IdleRun");
        Frames(2);
    }
};

class WindowHats : public HatWindow, public ::testing::WithParamInterface<WindowShape> {
protected:
    WindowHats() : HatWindow(GetParam()) {}
};

struct FillCase {
    int stored, shown;
    const char* caption;
};

class WindowHatScreen : public HatWindow,
                        public ::testing::WithParamInterface<std::tuple<WindowShape, FillCase>> {
protected:
    WindowHatScreen() : HatWindow(std::get<0>(GetParam())) {}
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
            const Transform* hat = Player().GetTransform().Find(HatObjects[i]);
            ASSERT_NE(hat, nullptr) << HatObjects[i];
            EXPECT_EQ(hat->GetSceneObject().ActiveSelf(), i == k - 1)
                << "index " << k << ", " << HatObjects[i];
        }
        const FrameCapture frame = window->Capture();
        Keep(frame, Named("worn-" + std::to_string(k)));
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
    const PoseCase poses[] = {
        {nullptr, "IdleRun", 1}, {"GetPushed", "GetPushed", 12}, {"Push", "Push", 10}, {"Die", "Die", 30}};
    const float fats[] = {0.0f, 200.0f};
    for (const float fat : fats) {
        Player().SetFat(fat);
        Frames(2);
        for (const PoseCase& pose : poses) {
            if (pose.trigger) TriggerPose(pose.trigger);
            Frames(pose.frames - 1);
            HoldCameraOverPlayer();
            const std::string what =
                std::string(pose.state) + " at fat " + std::to_string(static_cast<int>(fat));
            ASSERT_EQ(Player().GetSceneObject().GetComponent<Animator>()->CurrentStateName(), pose.state)
                << what;
            const FrameCapture frame = window->Capture();
            Keep(frame,
                 Named(std::string("pose-") + pose.state + "-" + std::to_string(static_cast<int>(fat))));
            const Seat seat = SeatIn(frame, PartyPink);
            const float u = Unit();
            EXPECT_GT(seat.hatPixels, static_cast<int>(0.05f * u * u)) << what;
            ASSERT_GE(seat.bodyTop, 0) << what << ": no body";
            EXPECT_GE(seat.hatBottom, seat.bodyTop - static_cast<int>(0.08f * u) - 1)
                << what << ": the hat floats above the head (unit " << u << " px)";
            BackToRest();
        }
    }
}

bool Gold(FrameCapture::Pixel p) {  // the crown, #FFD60A lit
    return p.r > 170 && p.g > 120 && p.b < 90 && p.r > p.b + 110;
}

// The tutorial's player wears what the player has earned too (a returning player who reset the
// tutorial, or a hat earned before): here the crown, the third hat.
TEST_P(WindowHats, TheTutorialsPlayerWearsTheHatToo) {
    Store::SetInt(SkinManager::IO_CurrentHatIndex, 3);
    ASSERT_NO_FATAL_FAILURE(OpenGame(false));
    Frames(5);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Player().GetTransform().Find(HatObjects[i])->GetSceneObject().ActiveSelf(), i == 2)
            << HatObjects[i];
    HoldCameraOverPlayer(OverTheFence);
    const FrameCapture frame = window->Capture();
    Keep(frame, Named("tutorial"));
    const Box box = HeadBox();
    EXPECT_GT(Count(frame, box.x0, box.y0, box.x1, box.y1, Gold), box.Area() / 20) << "the crown on the head";
}

bool HatShadow(FrameCapture::Pixel p) {  // the silhouette's flat colour, #2E2A40
    return std::abs(p.r - 0x2E) < 14 && std::abs(p.g - 0x2A) < 14 && std::abs(p.b - 0x40) < 14;
}
bool White(FrameCapture::Pixel p) {
    return p.r > 235 && p.g > 235 && p.b > 235;
}

// The screen after a won level, reached as a player reaches it (the level started with a key, its
// opponents gone, the win button pressed with the mouse). From stored progress 50 the party hat
// fills to 75 %: below the fill line it is the hat in its colours, above it the hat's silhouette;
// from 75 it fills to 100 %: all hat, no silhouette, and a hat's shape rather than a square of
// colour. Name, hat, description, percentage and button stand apart inside the window.
TEST_P(WindowHatScreen, TheHatScreenShowsTheHatItselfFillingUpWithItsNameAndDescription) {
    const FillCase fill = std::get<1>(GetParam());
    Button* next = nullptr;
    ASSERT_NO_FATAL_FAILURE(WinTheLevel(fill.stored, next));
    Click(next->GetSceneObject().GetComponent<RectTransform>()->ScreenRect());
    HatProgressView* view = UIManager::Instance()->HatProgressView.Get();
    ASSERT_TRUE(view && view->GetSceneObject().ActiveInHierarchy())
        << "the win button leads to the hat screen";
    ASSERT_TRUE(FramesUntil([&] { return view->IsDone(); }, 400));
    Frames(40);  // an unlocked hat's pop has settled
    ASSERT_EQ(view->CurrentProgressPercentage(), fill.shown);
    const FrameCapture frame = window->Capture();
    Keep(frame, Named("screen-" + std::to_string(fill.shown)));

    const auto part = [&](const char* path) -> SceneObject& {
        Transform* t = view->GetTransform().Find(path);
        EXPECT_NE(t, nullptr) << path;
        return t->GetSceneObject();
    };
    const auto textOf = [&](const char* path) { return part(path).GetComponent<Text>()->GetText(); };
    EXPECT_EQ(textOf("HatName"), "Party Hat");
    EXPECT_EQ(textOf("Description"), "A hat for every win.");
    EXPECT_EQ(textOf("BtnClaim/Caption"), fill.caption);
    const Rect hat = part("Silhouette/Fill").GetComponent<RectTransform>()->ScreenRect();
    std::vector<Rect> parts{hat};
    for (const char* path : {"HatName", "Description", "Progress", "BtnClaim"})
        parts.push_back(part(path).GetComponent<RectTransform>()->ScreenRect());
    for (size_t i = 0; i < parts.size(); ++i) {
        const Rect& a = parts[i];
        EXPECT_GE(a.x, 0.0f);
        EXPECT_GE(a.y, 0.0f);
        EXPECT_LE(a.x + a.width, static_cast<float>(window->Width()));
        EXPECT_LE(a.y + a.height, static_cast<float>(window->Height()));
        for (size_t j = i + 1; j < parts.size(); ++j) {
            const Rect& b = parts[j];
            const bool apart = a.x + a.width <= b.x || b.x + b.width <= a.x || a.y + a.height <= b.y ||
                               b.y + b.height <= a.y;
            EXPECT_TRUE(apart) << "screen parts " << i << " and " << j << " overlap";
        }
    }

    // Rows from the top: the fill line lies a quarter of the way down at 75 %.
    const int x0 = static_cast<int>(hat.x), x1 = static_cast<int>(hat.x + hat.width);
    const int top = window->Height() - static_cast<int>(hat.y + hat.height);
    const int bottom = window->Height() - static_cast<int>(hat.y);
    const int line = top + static_cast<int>(hat.height * (1.0f - static_cast<float>(fill.shown) / 100.0f));
    const int area = (x1 - x0) * (bottom - top);
    const int pinkBelow = Count(frame, x0, line + 2, x1, bottom, PartyPink);
    const int pinkAbove = Count(frame, x0, top, x1, line - 2, PartyPink);
    const int shadowAbove = Count(frame, x0, top, x1, line - 2, HatShadow);
    const int shadow = Count(frame, x0, top, x1, bottom, HatShadow);
    EXPECT_GT(pinkBelow, area / 8) << "the hat in its own colours under the fill line";
    EXPECT_LT(pinkAbove, area / 200) << "nothing of the colour above the fill line";
    EXPECT_LT(Count(frame, x0, top, x1, bottom, White), area / 20) << "not a white square";
    // The corners of the picture's square stay the screen's dim backdrop: a hat, not a block.
    const int corner = (x1 - x0) / 8;
    EXPECT_EQ(Count(frame, x0, top, x0 + corner, top + corner, PartyPink), 0);
    EXPECT_EQ(Count(frame, x1 - corner, top, x1, top + corner, PartyPink), 0);
    if (fill.shown < 100) {
        EXPECT_GT(shadowAbove, area / 100) << "the silhouette above the fill line";
    } else {
        EXPECT_LT(shadow, area / 200) << "at 100 % no silhouette is left";
    }
}

// Bright pixels outside every part `screen` shows (its images and texts, each with a margin for
// the texts' outlines), the screen's own full-size backdrop aside: the level, its labels, floating
// texts and name plates all lie under the backdrop, dimmed so that the screen reads clearly.
int BrightOutsideTheParts(const FrameCapture& frame, const SceneObject& screen, int height) {
    constexpr int Margin = 8;
    std::vector<Box> parts;
    screen.VisitSubtree(false, [&](const SceneObject& o) {
        if (&o == &screen) return true;
        const auto* image = o.GetComponent<Image>();
        const auto* text = o.GetComponent<Text>();
        const auto* rect = o.GetComponent<RectTransform>();
        if (rect && ((image && image->Color().a > 0.0f) || (text && !text->GetText().empty()))) {
            const Rect r = rect->ScreenRect();
            parts.push_back(
                {static_cast<int>(r.x) - Margin, height - static_cast<int>(r.y + r.height) - Margin,
                 static_cast<int>(r.x + r.width) + Margin, height - static_cast<int>(r.y) + Margin});
        }
        return true;
    });
    int bright = 0;
    for (int y = 0; y < frame.height; ++y)
        for (int x = 0; x < frame.width; ++x) {
            const FrameCapture::Pixel p = frame.At(x, y);
            if (std::max({p.r, p.g, p.b}) <= 80) continue;
            const bool inPart = std::any_of(parts.begin(), parts.end(), [&](const Box& b) {
                return x >= b.x0 && x < b.x1 && y >= b.y0 && y < b.y1;
            });
            if (!inPart) ++bright;
        }
    return bright;
}

// The win screen and then the hat screen, reached as a player reaches them, each over the whole
// level: nothing of the level, of the characters' labels or of "YOU" shows brightly beside the
// screen's own parts, and the player's label, under the hat screen's percentage, does not show
// through it.
TEST_P(WindowHats, TheResultAndHatScreensLieOverTheLevelsTextsAndDimIt) {
    Button* next = nullptr;
    ASSERT_NO_FATAL_FAILURE(WinTheLevel(0, next));
    Frames(30);
    const SceneObject& result = UIManager::Instance()->WinLoseView->GetSceneObject();
    const FrameCapture resultFrame = window->Capture();
    Keep(resultFrame, Named("over-result"));
    const int area = resultFrame.width * resultFrame.height;
    EXPECT_LT(BrightOutsideTheParts(resultFrame, result, window->Height()), area / 500)
        << "the result screen";

    Click(next->GetSceneObject().GetComponent<RectTransform>()->ScreenRect());
    HatProgressView* view = UIManager::Instance()->HatProgressView.Get();
    ASSERT_TRUE(view && view->GetSceneObject().ActiveInHierarchy());
    ASSERT_TRUE(FramesUntil([&] { return view->IsDone(); }, 400));
    Frames(20);
    const FrameCapture hatFrame = window->Capture();
    Keep(hatFrame, Named("over-hat-screen"));
    EXPECT_LT(BrightOutsideTheParts(hatFrame, view->GetSceneObject(), window->Height()), area / 500)
        << "the hat screen";
}

INSTANTIATE_TEST_SUITE_P(Shapes, WindowHats, ::testing::ValuesIn(WideAndTall), LabelName());

INSTANTIATE_TEST_SUITE_P(ShapesAndFills, WindowHatScreen,
                         ::testing::Combine(::testing::ValuesIn(WideAndTall),
                                            ::testing::Values(FillCase{50, 75, "Next"},
                                                              FillCase{75, 100, "Claim"})),
                         [](const ::testing::TestParamInfo<std::tuple<WindowShape, FillCase>>& c) {
                             return std::string(std::get<0>(c.param).label) + "To" +
                                    std::to_string(std::get<1>(c.param).shown);
                         });

}  // namespace
