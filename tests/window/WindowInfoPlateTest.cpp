// The characters' info plates in the real window, at a wide and a tall phone shape, in a level and
// in the tutorial: each plate is drawn where the UI model has it, at its character's feet below the
// figure and clear of its label, with letters that stay readable on a small character and do not
// swamp the view on a giant; a nearer character's plate covers a farther one's; a dead
// character's plate goes. What a plate draws is found by drawing the same moment with and without
// it: the pixels that differ.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "WindowFixture.h"
#include "app/render/UiPass.h"
#include "game/characters/Character.h"
#include "game/characters/PlayerCharacter.h"
#include "game/hud/CharacterInfo.h"
#include "game/hud/CharacterUI.h"
#include "platform/Camera.h"
#include "platform/RectTransform.h"
#include "platform/Text.h"
#include "platform/Transform.h"
#include "platform/World.h"
#include "runtime/core/RandomSource.h"
#include "support/ParamNames.h"
#include "support/SdlEvents.h"

namespace {

constexpr uint64_t RandomSeed = 11;

// y from the top, as the captured frame counts rows.
struct Box {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    float Width() const { return x1 - x0; }
    float Height() const { return y1 - y0; }
    Vec2 Centre() const { return {(x0 + x1) * 0.5f, (y0 + y1) * 0.5f}; }
    bool Overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

// What a plate drew: the pixels that differ when it is left out, and the box around them.
struct Drawn {
    int width = 0;
    std::vector<bool> differs;
    int pixels = 0;
    Box box;
    int CountIn(const Box& b) const {
        int n = 0;
        for (int y = static_cast<int>(b.y0); y < static_cast<int>(b.y1); ++y)
            for (int x = static_cast<int>(b.x0); x < static_cast<int>(b.x1); ++x)
                n += differs[static_cast<size_t>(y * width + x)] ? 1 : 0;
        return n;
    }
};

struct PlayerCase {
    bool level;
    float fat;  // the player's, or below 0 for the scene's own
    const char* name;
};

class InfoPlateFixture : public WindowTest {
protected:
    explicit InfoPlateFixture(const WindowShape& shape) : WindowTest(shape) {}

    // The tutorial, or the first level after it; the first move starts the level and takes the
    // finger hint away.
    void Start(bool level) {
        RandomSource::Seed(RandomSeed);
        ASSERT_NO_FATAL_FAILURE(OpenGame(level));
        Frames(10);
        Key(SDL_SCANCODE_W, true);
        Frames(3);
        Key(SDL_SCANCODE_W, false);
        Frames(20);
        player = PlayerCharacter::Instance();
        ASSERT_NE(player, nullptr);
    }
    static CharacterInfo* PlateOf(const Character& c) {
        return c.GetSceneObject().GetComponentInChildren<CharacterInfo>(true);
    }
    Vec2 OnScreen(Vec3 world) const {
        const Vec3 p = Camera::Main()->WorldToScreenPoint(world);
        return {p.x, static_cast<float>(window->Height()) - p.y};
    }
    // The plate's rectangle as the UI model places it in the world, seen by the camera.
    Box ModelBox(const CharacterInfo& plate) const {
        Vec3 corners[4];
        plate.GetComponent<RectTransform>()->GetWorldCorners(corners);
        Box box{1e9f, 1e9f, -1e9f, -1e9f};
        for (const Vec3& c : corners) {
            const Vec2 p = OnScreen(c);
            box = {std::min(box.x0, p.x), std::min(box.y0, p.y), std::max(box.x1, p.x),
                   std::max(box.y1, p.y)};
        }
        return box;
    }
    Box LabelBox(const Character& c) const {
        const Rect r = c.CharUI()->GetComponent<RectTransform>()->ScreenRect();
        const float h = static_cast<float>(window->Height());
        return {r.x, h - r.y - r.height, r.x + r.width, h - r.y};
    }
    // The same moment drawn with and without the object.
    Drawn DrawnBy(SceneObject& object, int tolerance = 12) {
        const FrameCapture with = window->Capture();
        object.SetActive(false);
        const FrameCapture without = window->Capture();
        object.SetActive(true);
        Drawn drawn;
        drawn.width = with.width;
        drawn.differs.assign(static_cast<size_t>(with.width * with.height), false);
        drawn.box = {1e9f, 1e9f, -1e9f, -1e9f};
        for (int y = 0; y < with.height; ++y)
            for (int x = 0; x < with.width; ++x) {
                const FrameCapture::Pixel a = with.At(x, y), b = without.At(x, y);
                if (std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
                    std::abs(a.b - b.b) <= tolerance)
                    continue;
                ++drawn.pixels;
                drawn.differs[static_cast<size_t>(y * with.width + x)] = true;
                const auto fx = static_cast<float>(x), fy = static_cast<float>(y);
                drawn.box = {std::min(drawn.box.x0, fx), std::min(drawn.box.y0, fy),
                             std::max(drawn.box.x1, fx + 1), std::max(drawn.box.y1, fy + 1)};
            }
        return drawn;
    }
    // Whether the plate stands well inside the view, below the clock and the ranking, and no
    // other character's label (labels lie over every plate) covers it.
    bool InView(const Box& model, const Character& self) const {
        const Vec2 c = model.Centre();
        const auto w = static_cast<float>(window->Width()), h = static_cast<float>(window->Height());
        if (c.x < 80 || c.x > w - 80 || c.y < h * 0.2f || c.y > h - 60) return false;
        for (Character* other : FindObjectsOfType<Character>())
            if (other != &self && other->CharUI() && LabelBox(*other).Overlaps(model)) return false;
        return true;
    }

    // Every plate in view is drawn where the model has it: under its character's figure, over its
    // feet, apart from its label, its letters between the readable least and the most.
    void ExpectPlatesAtTheirCharactersFeet(const std::string& shot) {
        const float shortSide = static_cast<float>(std::min(window->Width(), window->Height()));
        // The plate is so many times as tall as its letters, a little less as its tilt is seen.
        const auto* someName = FindObjectsOfType<CharacterInfo>().front()->nameText.Get();
        const float lines =
            FindObjectsOfType<CharacterInfo>().front()->GetComponent<RectTransform>()->Size().y /
            (someName->FontSize() * UiPass::WorldUnitsPerFontPoint);
        const float least = shortSide * UiPass::WorldLettersMinShare * lines * 0.8f;
        const float most = shortSide * UiPass::WorldLettersMaxShare * lines * 1.1f;
        Keep(window->Capture(), shot);
        int checked = 0;
        for (Character* c : FindObjectsOfType<Character>()) {
            CharacterInfo* plate = PlateOf(*c);
            ASSERT_NE(plate, nullptr) << c->GetSceneObject().Name() << " has a plate";
            const Box model = ModelBox(*plate);
            if (c->IsDead() || !InView(model, *c)) continue;
            ++checked;
            const std::string who = c->GetSceneObject().Name();
            const Drawn drawn = DrawnBy(plate->GetSceneObject());
            ASSERT_GT(drawn.pixels, 100) << "drawn: " << who;
            const Box& box = drawn.box;
            EXPECT_GT(static_cast<float>(drawn.pixels), 0.4f * box.Width() * box.Height())
                << "a panel: " << who;
            EXPECT_NEAR(box.Centre().x, model.Centre().x, 0.1f * box.Width() + 3)
                << "where the model has it: " << who;
            EXPECT_NEAR(box.Centre().y, model.Centre().y, 0.2f * box.Height() + 3)
                << "where the model has it: " << who;
            EXPECT_GE(box.Height(), least) << "readable: " << who;
            EXPECT_LE(box.Height(), most) << "not swamping the view: " << who;
            const Transform& body = c->GetTransform();
            const float scale = body.LossyScale().y;
            const Vec2 feet = OnScreen(body.Position()), middle = OnScreen(body.TransformPoint({0, 1, 0}));
            const float radius = Vec2::Distance(middle, OnScreen(body.TransformPoint({0.7f, 1, 0})));
            EXPECT_GT(box.y0, middle.y) << "below the middle of the figure: " << who;
            EXPECT_GT(box.Centre().y, feet.y) << "below the feet: " << who;
            EXPECT_LT(box.y0, feet.y + 2.0f * radius + 0.5f * box.Height())
                << "close under the figure: " << who;
            EXPECT_NEAR(box.Centre().x, feet.x, radius) << "over the feet: " << who << " at size " << scale;
            if (c->CharUI()) {
                EXPECT_FALSE(box.Overlaps(LabelBox(*c))) << "apart from the label: " << who;
            }
        }
        EXPECT_GE(checked, 1) << "the player's plate at least";
    }

    PlayerCharacter* player = nullptr;
};

class WindowInfoPlate : public InfoPlateFixture,
                        public ::testing::WithParamInterface<std::tuple<WindowShape, PlayerCase>> {
protected:
    WindowInfoPlate() : InfoPlateFixture(std::get<0>(GetParam())) {}
};

class WindowInfoPlateOrder : public InfoPlateFixture, public ::testing::WithParamInterface<WindowShape> {
protected:
    WindowInfoPlateOrder() : InfoPlateFixture(GetParam()) {}
};

// At the start, small (the least letters) and as a giant (the most), in a level and the tutorial.
TEST_P(WindowInfoPlate, PlatesStandAtTheirCharactersFeetAndStayReadable) {
    const PlayerCase& pc = std::get<1>(GetParam());
    ASSERT_NO_FATAL_FAILURE(Start(pc.level));
    if (pc.fat >= 0) {
        player->SetFat(pc.fat);
        Frames(40);  // the camera follows the new size
    }
    ExpectPlatesAtTheirCharactersFeet(std::string("plates-") + pc.name + "-" + Shape().label);
    const Text* name = player->GetTransform().Find("InfoPlate/Name")->GetSceneObject().GetComponent<Text>();
    EXPECT_EQ(name->GetText(), "YOU");
}

// An opponent just behind the player, as heavy: its plate lies under the player's, which covers
// it; then the opponent dies and its plate goes.
TEST_P(WindowInfoPlateOrder, TheNearerPlateCoversTheFartherAndADeadOnesGoes) {
    ASSERT_NO_FATAL_FAILURE(Start(true));
    Character* other = nullptr;
    for (Character* c : FindObjectsOfType<Character>())
        if (!c->IsPlayer()) other = c;
    ASSERT_NE(other, nullptr);
    other->SetFat(player->CurrentFatAmount());
    const float scale = player->GetTransform().LossyScale().y;
    other->GetTransform().SetPosition(player->GetTransform().Position() +
                                      Vec3{0.2f * scale, 0, 0.15f * scale});
    SceneObject& nearer = PlateOf(*player)->GetSceneObject();
    SceneObject& farther = PlateOf(*other)->GetSceneObject();
    Keep(window->Capture(), std::string("plates-overlapping-") + Shape().label);
    const Box inner = DrawnBy(nearer).box;
    const Drawn fartherDrawn = DrawnBy(farther, 40);
    ASSERT_TRUE(inner.Overlaps(fartherDrawn.box)) << "the plates overlap";
    EXPECT_GT(fartherDrawn.pixels, 100) << "the farther plate shows outside the nearer one";
    // Through the player's plate the farther one shows faintly at most (inside its rounded corners).
    const float inset = 0.25f * inner.Height();
    EXPECT_LT(fartherDrawn.CountIn({inner.x0 + inset, inner.y0 + inset, inner.x1 - inset, inner.y1 - inset}),
              20)
        << "but not through the nearer one";

    other->Die();
    Frames(2);
    EXPECT_FALSE(farther.ActiveInHierarchy()) << "a dead character's plate goes";
    EXPECT_TRUE(nearer.ActiveInHierarchy());
}

const PlayerCase AtStartCases[] = {{true, -1, "Level"}, {false, -1, "Tutorial"}};
const PlayerCase SizeCases[] = {{true, 0, "LevelSmall"}, {true, 250, "LevelGiant"}};

std::string CaseName(const ::testing::TestParamInfo<std::tuple<WindowShape, PlayerCase>>& c) {
    return std::string(std::get<0>(c.param).label) + std::get<1>(c.param).name;
}

INSTANTIATE_TEST_SUITE_P(AtStart, WindowInfoPlate,
                         ::testing::Combine(::testing::ValuesIn(WideAndTall),
                                            ::testing::ValuesIn(AtStartCases)),
                         CaseName);
INSTANTIATE_TEST_SUITE_P(Sizes, WindowInfoPlate,
                         ::testing::Combine(::testing::ValuesIn(WideAndTall), ::testing::ValuesIn(SizeCases)),
                         CaseName);
INSTANTIATE_TEST_SUITE_P(Shapes, WindowInfoPlateOrder, ::testing::ValuesIn(WideAndTall), LabelName());

}  // namespace
