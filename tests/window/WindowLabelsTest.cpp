// The characters' labels and the joystick in the real window, at a wide and a tall phone shape:
// labels stand over their characters' heads; labels at an edge show their arrows, keep apart and
// clear of the clock and the ranking; a dead character's label goes; the joystick's round base
// sits at the press and its knob under the finger, under the player's label. Checked on the UI
// model's places and on the pixels drawn there.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "WindowFixture.h"
#include "game/characters/Character.h"
#include "game/characters/PlayerCharacter.h"
#include "game/food/Food.h"
#include "game/hud/CharacterUI.h"
#include "game/hud/FingerMoveView.h"
#include "game/hud/IndicatorUI.h"
#include "game/hud/RankingView.h"
#include "game/hud/TimerView.h"
#include "game/input/JoystickView.h"
#include "platform/Camera.h"
#include "platform/Image.h"
#include "platform/RectTransform.h"
#include "platform/Text.h"
#include "platform/Transform.h"
#include "platform/World.h"
#include "runtime/core/RandomSource.h"
#include "support/ParamNames.h"
#include "support/SdlEvents.h"

namespace {

constexpr uint64_t RandomSeed = 7;

// Screen rectangles with y from the top, as the captured frame counts rows.
struct Box {
    float x0, y0, x1, y1;
    bool Overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
    Vec2 Centre() const { return {(x0 + x1) * 0.5f, (y0 + y1) * 0.5f}; }
};

class WindowLabels : public ShapedWindowTest {
protected:
    // The level with a seeded draw, so every run places the same food and opponents.
    void StartLevel() {
        RandomSource::Seed(RandomSeed);
        ASSERT_NO_FATAL_FAILURE(OpenGame(true));
        Frames(10);
        player = PlayerCharacter::Instance();
        ASSERT_NE(player, nullptr);
    }
    Box BoxOf(const RectTransform& rect) const {
        const Rect r = rect.ScreenRect();
        const float h = static_cast<float>(window->Height());
        return {r.x, h - r.y - r.height, r.x + r.width, h - r.y};
    }
    Box LabelBox(const CharacterUI& label) const { return BoxOf(*label.GetComponent<RectTransform>()); }
    // A character's point in the frame (y from the top).
    Vec2 OnScreen(Vec3 world) const {
        const Vec3 p = Camera::Main()->WorldToScreenPoint(world);
        return {p.x, static_cast<float>(window->Height()) - p.y};
    }
    std::vector<CharacterUI*> Labels() const { return FindObjectsOfType<CharacterUI>(); }
    static SceneObject* Arrow(const CharacterUI& label) {
        return label.GetTransform().Find("ArrowPivot/Arrow")
                   ? &label.GetTransform().Find("ArrowPivot/Arrow")->GetSceneObject()
                   : nullptr;
    }
    // Puts opponents just beyond the top of the view, 2.5 m apart (about a label's width; slimmed
    // so that they do not touch), under the clock, and one beyond the top right corner, under
    // the ranking.
    int CrowdTheTopEdge(int count) {
        const Camera& camera = *Camera::Main();
        const auto floorAt = [&](Vec2 view, float height) {
            const Ray ray = camera.ViewportPointToRay(view);
            return ray.GetPoint((height - ray.origin.y) / ray.direction.y);
        };
        int placed = 0;
        for (Character* c : FindObjectsOfType<Character>()) {
            if (c->IsPlayer() || c->IsDead() || !c->CharUI() || placed >= count) continue;
            const float height = c->GetTransform().Position().y;
            const Vec3 spot = placed == count - 1
                                  ? floorAt({1.2f, 1.3f}, height)
                                  : floorAt({0.5f, 1.25f}, height) +
                                        Vec3{2.5f * (static_cast<float>(placed) - (count - 2) * 0.5f), 0, 0};
            c->SetFat(5);
            c->GetTransform().SetPosition(spot);
            ++placed;
        }
        return placed;
    }
    void Mouse(Uint32 type, Vec2 at) {
        SDL_Event e = MouseEvent(type, static_cast<int>(at.x), static_cast<int>(at.y));
        SDL_PushEvent(&e);
    }

    // The share of the box's pixels within `tolerance` of `colour` in every channel.
    static float Share(const FrameCapture& frame, const Box& box, Rgba colour, int tolerance = 24) {
        const auto near = [&](FrameCapture::Pixel p) {
            const auto close = [&](int v, float c) {
                return std::abs(v - static_cast<int>(c * 255.0f)) <= tolerance;
            };
            return close(p.r, colour.r) && close(p.g, colour.g) && close(p.b, colour.b);
        };
        const int x0 = static_cast<int>(box.x0) + 1, y0 = static_cast<int>(box.y0) + 1;
        const int x1 = static_cast<int>(box.x1) - 1, y1 = static_cast<int>(box.y1) - 1;
        const int area = std::max(1, (x1 - x0) * (y1 - y0));
        return static_cast<float>(Count(frame, x0, y0, x1, y1, near)) / static_cast<float>(area);
    }

    static Rgba PlateColour(const CharacterUI& label) {
        return label.GetTransform().Find("Background")->GetSceneObject().GetComponent<Image>()->Color();
    }

    PlayerCharacter* player = nullptr;
};

TEST_P(WindowLabels, LabelsStandJustOverTheirCharactersHeads) {
    StartLevel();
    Frames(20);
    const FrameCapture frame = window->Capture();
    Keep(frame, std::string("labels-over-heads-") + GetParam().label);
    int onScreen = 0;
    for (CharacterUI* label : Labels()) {
        if (label->GetComponent<IndicatorUI>()->IsClamped()) continue;
        ++onScreen;
        const std::string who = label->BoundCharacter()->GetSceneObject().Name();
        const Box box = LabelBox(*label);
        const Transform& body = label->BoundCharacter()->GetTransform();
        const Vec2 feet = OnScreen(body.Position());
        // Seen in perspective a character's upright line leans away from the view's middle, the
        // more so the wider the view: the label stands over it, between the feet and the head.
        const Vec2 head = OnScreen(body.Position() + Vec3{0, 2.0f * body.LocalScale().x, 0});
        EXPECT_GE(box.Centre().x, std::min(feet.x, head.x) - 2.0f) << "straight over its character: " << who;
        EXPECT_LE(box.Centre().x, std::max(feet.x, head.x) + 2.0f) << "straight over its character: " << who;
        EXPECT_LT(box.y1, feet.y) << who;
        EXPECT_GT(Share(frame, box, PlateColour(*label)), 0.5f) << "drawn where the model has it: " << who;
    }
    EXPECT_GE(onScreen, 1) << "the player's label at least";
    // Under the player's label, down its middle: the blue body begins within a few pixels; just
    // over the label there is no body.
    const Box box = LabelBox(*player->CharUI());
    const auto blue = [](FrameCapture::Pixel p) { return p.b > p.r + 60 && p.b > p.g + 30; };
    const int x = static_cast<int>(box.Centre().x);
    int gap = 0;
    while (gap < 200 && !blue(frame.At(x, static_cast<int>(box.y1) + 1 + gap))) ++gap;
    EXPECT_LE(gap, 24) << "the label rests just over the head";
    EXPECT_EQ(Count(frame, x - 20, static_cast<int>(box.y0) - 6, x + 20, static_cast<int>(box.y0) - 2, blue),
              0)
        << "not sunk into the body";
}

TEST_P(WindowLabels, EdgeLabelsShowArrowsAndKeepApartAndClearOfTheClockAndRanking) {
    StartLevel();
    Key(SDL_SCANCODE_W, true);  // the first move starts the clock and shows the ranking
    Frames(3);
    Key(SDL_SCANCODE_W, false);
    Frames(3);
    ASSERT_EQ(CrowdTheTopEdge(5), 5);
    Frames(4);
    const FrameCapture frame = window->Capture();
    Keep(frame, std::string("edge-labels-") + GetParam().label);
    std::vector<Box> hud;
    for (const auto* view : {static_cast<const Component*>(FindObjectOfType<TimerView>()),
                             static_cast<const Component*>(FindObjectOfType<RankingView>())}) {
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(view->GetSceneObject().ActiveInHierarchy()) << "shown after the first move";
        view->GetSceneObject().VisitSubtree(false, [&](const SceneObject& o) {
            const auto* image = o.GetComponent<Image>();
            const auto* text = o.GetComponent<Text>();
            if ((image && image->Color().a > 0) || (text && !text->GetText().empty()))
                hud.push_back(BoxOf(*o.GetComponent<RectTransform>()));
            return true;
        });
    }
    std::vector<CharacterUI*> edge;
    for (CharacterUI* label : Labels())
        if (label->GetComponent<IndicatorUI>()->IsClamped()) edge.push_back(label);
    ASSERT_GE(edge.size(), 5u);
    const float w = static_cast<float>(window->Width()), h = static_cast<float>(window->Height());
    int drawnArrows = 0;
    for (size_t i = 0; i < edge.size(); ++i) {
        const Box box = LabelBox(*edge[i]);
        const std::string who = edge[i]->BoundCharacter()->GetSceneObject().Name();
        EXPECT_TRUE(box.x0 >= 0 && box.y0 >= 0 && box.x1 <= w && box.y1 <= h) << "inside: " << who;
        for (size_t j = i + 1; j < edge.size(); ++j) EXPECT_FALSE(box.Overlaps(LabelBox(*edge[j]))) << who;
        for (const Box& piece : hud) EXPECT_FALSE(box.Overlaps(piece)) << "clear of the HUD: " << who;
        // The arrow shows on the side its character is on.
        SceneObject* arrow = Arrow(*edge[i]);
        ASSERT_NE(arrow, nullptr);
        ASSERT_TRUE(arrow->ActiveInHierarchy()) << who;
        const Box tip = BoxOf(*arrow->GetComponent<RectTransform>());
        const Vec2 character = OnScreen(edge[i]->BoundCharacter()->GetTransform().Position());
        const Vec2 out = tip.Centre() - box.Centre(), towards = character - box.Centre();
        EXPECT_GT(out.x * towards.x + out.y * towards.y, 0.0f) << "the arrow's side: " << who;
        // Drawn in the label's colour, where the label is not faded and no HUD piece covers it.
        const bool covered =
            std::any_of(hud.begin(), hud.end(), [&](const Box& b) { return b.Overlaps(tip); });
        if (edge[i]->CurrentUIAlpha() == 1.0f && !covered) {
            EXPECT_GT(Share(frame, tip, PlateColour(*edge[i]), 40), 0.2f) << "the arrow is drawn: " << who;
            ++drawnArrows;
        }
    }
    EXPECT_GE(drawnArrows, 3) << "the crowd under the clock at least";
    // Kept clear of the clock's own rectangle, not of the clock's full-screen view: a label of
    // the crowd stands in the clock's rows, beside it.
    const Transform* small = FindObjectOfType<TimerView>()->GetTransform().Find("Small");
    ASSERT_NE(small, nullptr);
    const Box clock = BoxOf(*small->GetSceneObject().GetComponent<RectTransform>());
    const bool beside = std::any_of(edge.begin(), edge.end(), [&](const CharacterUI* label) {
        const Box box = LabelBox(*label);
        return box.y0 < clock.y1 && clock.y0 < box.y1 && box.x0 >= clock.x1;
    });
    EXPECT_TRUE(beside) << "an edge label beside the clock";
}

TEST_P(WindowLabels, ADeadCharactersLabelGoesWithIt) {
    StartLevel();
    Character* victim = nullptr;
    for (Character* c : FindObjectsOfType<Character>())
        if (!c->IsPlayer() && c->CharUI()) victim = c;
    ASSERT_NE(victim, nullptr);
    const Ref<CharacterUI> label = victim->CharUI();
    victim->RemoveFat(1e6f);
    Frames(2);
    EXPECT_FALSE(label) << "gone from the UI";
    for (CharacterUI* other : Labels()) EXPECT_FALSE(other->BoundCharacter()->IsDead());
}

TEST_P(WindowLabels, TheRoundBaseSitsAtThePressAndTheKnobUnderTheFingerBelowThePlayersLabel) {
    StartLevel();
    const float w = static_cast<float>(window->Width()), h = static_cast<float>(window->Height());
    const JoystickView& view = *FindObjectOfType<JoystickView>(true);
    const RectTransform& back =
        *view.GetTransform().Find("Back")->GetSceneObject().GetComponent<RectTransform>();
    const RectTransform& knob =
        *view.GetTransform().Find("Knob")->GetSceneObject().GetComponent<RectTransform>();
    struct Press {
        Vec2 at, drag;
        const char* what;
    };
    const Press presses[] = {
        {{w * 0.8f, h * 0.75f}, {30, -20}, "right of and below the centre"},
        {{w * 0.2f, h * 0.3f}, {-25, 30}, "left of and above it"},
    };
    for (const Press& p : presses) {
        Mouse(SDL_MOUSEBUTTONDOWN, p.at);
        Frames(3);
        Mouse(SDL_MOUSEMOTION, p.at + p.drag);
        Frames(3);
        ASSERT_TRUE(back.GetSceneObject().ActiveInHierarchy()) << p.what;
        const Box base = BoxOf(back), top = BoxOf(knob);
        EXPECT_NEAR(base.Centre().x, p.at.x, 1.5f) << p.what;
        EXPECT_NEAR(base.Centre().y, p.at.y, 1.5f) << p.what;
        EXPECT_NEAR(top.Centre().x, p.at.x + p.drag.x, 1.5f) << "the knob under the finger: " << p.what;
        EXPECT_NEAR(top.Centre().y, p.at.y + p.drag.y, 1.5f) << p.what;
        const FrameCapture frame = window->Capture();
        Keep(frame, std::string("joystick-") + GetParam().label);
        // Round: the base tints the floor inside its circle (away from the knob), while its box's
        // corners look like the floor just beside the box.
        const auto same = [](FrameCapture::Pixel a, FrameCapture::Pixel b) {
            return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) < 24;
        };
        const auto at = [&](float x, float y) { return frame.At(static_cast<int>(x), static_cast<int>(y)); };
        const float r = (base.x1 - base.x0) * 0.5f;
        const Vec2 c = base.Centre(), away = Vec2{-p.drag.x, -p.drag.y}.Normalized();
        int cornersLikeFloor = 0, corners = 0, tinted = 0, inside = 0;
        for (float dy = 2; dy < r * 0.2f; dy += 2)
            for (const float y : {base.y0 + dy, base.y1 - dy}) {
                cornersLikeFloor += same(at(base.x0 + 2, y), at(base.x0 - 3, y)) ? 1 : 0;
                cornersLikeFloor += same(at(base.x1 - 3, y), at(base.x1 + 2, y)) ? 1 : 0;
                corners += 2;
            }
        for (float k = -0.2f; k <= 0.2f; k += 0.05f) {
            const Vec2 q = c + away * (r * 0.5f) + Vec2{-away.y, away.x} * (r * k);
            const FrameCapture::Pixel floor = at(away.x < 0 ? base.x0 - 3 : base.x1 + 2, q.y),
                                      tint = at(q.x, q.y);
            tinted += tint.r + tint.g + tint.b + 30 < floor.r + floor.g + floor.b ? 1 : 0;
            ++inside;
        }
        EXPECT_GT(cornersLikeFloor, corners * 3 / 4) << "the box's corners stay clear: " << p.what;
        EXPECT_GT(tinted, inside * 3 / 4) << "inside the circle the floor is tinted: " << p.what;
        Mouse(SDL_MOUSEBUTTONUP, p.at + p.drag);
        Frames(3);
        EXPECT_FALSE(back.GetSceneObject().ActiveInHierarchy()) << "gone with the finger: " << p.what;
    }
    // A press right on the player's label, once the player has come to rest: the label stays on
    // top, its white plate unshaded by the base under it.
    Frames(90);
    const Box label = LabelBox(*player->CharUI());
    Mouse(SDL_MOUSEBUTTONDOWN, label.Centre());
    Frames(2);
    Mouse(SDL_MOUSEMOTION, label.Centre() + Vec2{8, 0});
    Frames(2);
    ASSERT_TRUE(back.GetSceneObject().ActiveInHierarchy());
    const Box now = LabelBox(*player->CharUI()), base = BoxOf(back);
    ASSERT_TRUE(base.x0 < now.x0 && now.x1 < base.x1 && base.y0 < now.y0 && now.y1 < base.y1)
        << "the base lies under the whole label";
    const FrameCapture frame = window->Capture();
    Keep(frame, std::string("joystick-under-label-") + GetParam().label);
    EXPECT_GT(Share(frame, now, PlateColour(*player->CharUI())), 0.5f);
    Mouse(SDL_MOUSEBUTTONUP, label.Centre());
    Frames(2);
}

TEST_P(WindowLabels, EatenFoodsGainFloatsUpAndFadesAndYouStandsAtThePlayersFeet) {
    StartLevel();
    Key(SDL_SCANCODE_W, true);  // the first move starts the level: food can be eaten from now
    Frames(3);
    Key(SDL_SCANCODE_W, false);
    Frames(3);
    Food* food = nullptr;
    for (Food* f : FindObjectsOfType<Food>())
        if (!f->IsCollected() && !f->IsSpecialFood()) food = f;
    ASSERT_NE(food, nullptr);
    const Ref<SceneObject> gain = &food->GetTransform().Find("Crumbs/Gain")->GetSceneObject();
    EXPECT_FALSE(gain->ActiveInHierarchy()) << "hidden until eaten";
    food->GetTransform().SetPosition(player->GetTransform().Position());
    ASSERT_TRUE(FramesUntil([&] { return gain && gain->ActiveInHierarchy(); }, 10)) << "shown when eaten";
    Frames(6);
    const float low = gain->GetTransform().Position().y;
    const FrameCapture frame = window->Capture();
    Keep(frame, std::string("gain-") + GetParam().label);
    const auto yellow = [](FrameCapture::Pixel p) { return p.r > 200 && p.g > 160 && p.b < 120; };
    const auto white = [](FrameCapture::Pixel p) { return p.r > 235 && p.g > 235 && p.b > 235; };
    const auto near = [&](Vec3 world, const std::function<bool(FrameCapture::Pixel)>& test) {
        const Vec2 at = OnScreen(world);
        return Count(frame, static_cast<int>(at.x) - 40, static_cast<int>(at.y) - 25,
                     static_cast<int>(at.x) + 40, static_cast<int>(at.y) + 25, test);
    };
    EXPECT_GT(near(gain->GetTransform().Position(), yellow), 30) << "the weight is drawn where it floats";
    const Transform& name = *player->GetTransform().Find("InfoPlate/Name");
    EXPECT_GT(near(name.Position(), white), 60) << "YOU is drawn";
    EXPECT_GT(OnScreen(name.Position()).y, LabelBox(*player->CharUI()).y1) << "under the label";
    EXPECT_LT(OnScreen(name.Position()).y, static_cast<float>(window->Height())) << "inside the view";
    Frames(6);
    ASSERT_TRUE(gain);
    EXPECT_GT(gain->GetTransform().Position().y, low + 0.3f) << "it floats up";
    Frames(40);
    EXPECT_FALSE(gain) << "gone with the food";
}

const WindowShape WindowShapes[] = {{"wide", 1280, 720, "1600x1000x24"}, {"tall", 720, 1280, "720x1280x24"}};
// "Drag anywhere to move" as the level starts, over the player as it starts and over a player
// grown to fill the foot of the screen: inside the screen, covering neither the player's figure
// (the ball its label stands over) nor the player's label, whose plate stays drawn.
TEST_P(WindowLabels, TheFingerHintCoversNeitherThePlayerNorItsLabel) {
    StartLevel();
    const FingerMoveView* view = Find<FingerMoveView>("FingerMoveView");
    ASSERT_NE(view, nullptr);
    const SceneObject* hint = &view->GetSceneObject();
    for (const float fat : {0.0f, 150.0f}) {
        if (fat > 0.0f) player->SetFat(fat);
        Frames(30);
        ASSERT_TRUE(hint->ActiveInHierarchy()) << "shown until the first move";
        const FrameCapture frame = window->Capture();
        Keep(frame, "finger-hint-" + std::to_string(static_cast<int>(fat)) + "-" + GetParam().label);
        const Box text = BoxOf(*hint->GetComponent<RectTransform>());
        const Box label = LabelBox(*player->CharUI());
        const Transform& body = player->GetTransform();
        const Vec2 centre = OnScreen(body.TransformPoint({0, 0.72f, 0}));
        const Vec3 up = Camera::Main()->GetSceneObject().GetTransform().Up();
        const float radius = Vec2::Distance(
            centre, OnScreen(body.TransformPoint({0, 0.72f, 0}) + up * (0.7f * body.LossyScale().y)));
        const Box figure{centre.x - radius, centre.y - radius, centre.x + radius, centre.y + radius};
        const float w = static_cast<float>(window->Width()), h = static_cast<float>(window->Height());
        EXPECT_TRUE(text.x0 >= 0 && text.y0 >= 0 && text.x1 <= w && text.y1 <= h) << "inside, fat " << fat;
        EXPECT_FALSE(text.Overlaps(label)) << "the player's label, fat " << fat;
        EXPECT_FALSE(text.Overlaps(figure)) << "the player's figure, fat " << fat;
        EXPECT_GT(Share(frame, label, PlateColour(*player->CharUI())), 0.5f)
            << "the plate drawn, fat " << fat;
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, WindowLabels, ::testing::ValuesIn(WindowShapes), LabelName());

}  // namespace
