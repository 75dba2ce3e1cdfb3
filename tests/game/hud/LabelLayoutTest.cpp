// The labels' layout: labels held at a screen edge spread along it without overlapping, in rows
// when one is not enough, clear of the HUD pieces shown and of labels over characters on screen;
// labels on screen stay where they are and are drawn over the edge ones, nearer over farther.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "OverheadView.h"
#include "game/hud/IndicatorUI.h"
#include "platform/RectTransform.h"
#include "platform/SceneObject.h"
#include "platform/Scenes.h"
#include "platform/Text.h"
#include "platform/Transform.h"
#include "platform/World.h"
#include "support/AllocCounter.h"

namespace {

// Under the overhead view's canvas: a clock at its top centre and the labels' layer.
constexpr const char* CanvasChildren = R"(      - name: Clock
        active: %CLOCK%
        components:
          - type: RectTransform
            anchorMin: [0.5, 1]
            anchorMax: [0.5, 1]
            sizeDelta: [200, 80]
            anchoredPosition: [0, -40]
          - type: Text
            text: "30"
      - name: Labels
        components:
          - type: RectTransform
            anchorMin: [0, 0]
            anchorMax: [1, 1]
            sizeDelta: [0, 0]
          - type: LabelLayout
            _keepClearOf: [Canvas/Clock]
        children:
%LABELS%
)";

constexpr float Gap = 6.0f;       // the layout's default gap
constexpr float TopRow = 298.0f;  // 360 less the label's margin of 62
const Vec2 Half{42, 22};          // half the label's size

struct Box {
    Vec2 min, max;
    bool Overlaps(const Box& o) const {
        return min.x < o.max.x && o.min.x < max.x && min.y < o.max.y && o.min.y < max.y;
    }
};

class LabelLayoutTest : public OverheadView {
protected:
    // One label per target, each following its own object at `targets[i]`.
    // `arrowIsLabel`: the label turns as a whole, with no arrow of its own.
    void Setup(const std::vector<Vec3>& targets, bool clockShown = true, bool arrowIsLabel = false) {
        std::string labels, objects;
        for (size_t i = 0; i < targets.size(); ++i) {
            const std::string n = std::to_string(i);
            labels += "          - name: Label" + n + R"(
            components:
              - {type: RectTransform, sizeDelta: [84, 44]}
              - {type: IndicatorUI, _size: [84, 62], _arrowTr: Canvas/Labels/Label)" +
                      n + (arrowIsLabel ? "" : "/Arrow") + R"(}
            children:
              - {name: Arrow, active: false, components: [{type: RectTransform}]}
)";
            const Vec3 t = targets[i];
            objects += "  - {name: Target" + n + ", position: [" + std::to_string(t.x) + ", " +
                       std::to_string(t.y) + ", " + std::to_string(t.z) + "]}\n";
        }
        std::string canvas = CanvasChildren;
        canvas.replace(canvas.find("%CLOCK%"), 7, clockShown ? "true" : "false");
        canvas.replace(canvas.find("%LABELS%\n"), 9, labels);
        Build(ViewYaml(canvas) + objects);
        for (size_t i = 0; i < targets.size(); ++i) {
            indicators.push_back(Find<IndicatorUI>("Label" + std::to_string(i)));
            indicators.back()->Init(&Root("Target" + std::to_string(i)).GetTransform());
        }
        for (int frame = 0; frame < 2; ++frame) host.Frame(0.02f);
    }
    SceneObject& Root(const std::string& name) {
        for (SceneObject* o : host.World().DefaultScene()->RootObjects())
            if (o->Name() == name) return *o;
        throw std::logic_error("no object " + name);
    }
    Vec2 At(size_t i) const { return indicators[i]->PlacedPosition(); }
    Box BoxOf(size_t i) const { return {At(i) - Half, At(i) + Half}; }
    // A piece's box on the canvas (its centre at the origin; the canvas scale is 1).
    static Box OnCanvas(const RectTransform& piece) {
        const Rect r = piece.ScreenRect();
        return {{r.x - 640, r.y - 360}, {r.x + r.width - 640, r.y + r.height - 360}};
    }
    Box Clock() { return OnCanvas(*Find<RectTransform>("Clock")); }
    void ExpectApart(const char* what) const {
        for (size_t i = 0; i < indicators.size(); ++i)
            for (size_t j = i + 1; j < indicators.size(); ++j)
                EXPECT_FALSE(BoxOf(i).Overlaps(BoxOf(j))) << what << ": labels " << i << " and " << j;
    }
    // The arrow shows and its tip's direction leads from the label towards the target.
    void ExpectArrowTowardsTarget(size_t i, const char* what) {
        SceneObject& arrow = indicators[i]->GetTransform().Child(0)->GetSceneObject();
        EXPECT_TRUE(arrow.ActiveSelf()) << what << ": label " << i;
        const Vec3 up = arrow.GetTransform().LocalRotation() * Vec3::Up();
        const Vec2 towards = (indicators[i]->FollowedPoint() - At(i)).Normalized();
        EXPECT_GT(up.x * towards.x + up.y * towards.y, 0.99f) << what << ": label " << i;
    }

    std::vector<IndicatorUI*> indicators;
};

TEST_F(LabelLayoutTest, LabelsAtOneEdgeSpreadAlongItInTheirOrder) {
    // Five characters far up the screen, a metre apart: at the top edge they would share a place.
    Setup({{-2, 0, 100}, {-1, 0, 100}, {0, 0, 100}, {1, 0, 100}, {2, 0, 100}}, false);
    ExpectApart("top edge");
    for (size_t i = 0; i < indicators.size(); ++i) {
        EXPECT_NEAR(At(i).y, TopRow, 1e-3f) << "all in the edge's row: " << i;
        ExpectArrowTowardsTarget(i, "top edge");
        if (i > 0) {
            EXPECT_NEAR(At(i).x - At(i - 1).x, 2 * Half.x + Gap, 0.01f) << "side by side, in order";
        }
    }
    EXPECT_NEAR(At(2).x, 0.0f, 0.5f) << "spread about where they were";
}

TEST_F(LabelLayoutTest, LabelsAllRoundTheViewNeverOverlapAndStayInside) {
    std::vector<Vec3> targets;
    for (const Vec3 direction : {Vec3{1, 0, 0}, Vec3{-1, 0, 0}, Vec3{0, 0, 1}, Vec3{0, 0, -1}, Vec3{1, 0, 1},
                                 Vec3{-1, 0, 1}, Vec3{1, 0, -1}, Vec3{-1, 0, -1}})
        for (const float spread : {-0.6f, 0.0f, 0.6f}) {
            const Vec3 side{-direction.z, 0, direction.x};
            targets.push_back(direction * 60.0f + side * spread);
        }
    Setup(targets);
    ExpectApart("all round");
    const Box clock = Clock();
    for (size_t i = 0; i < indicators.size(); ++i) {
        EXPECT_TRUE(indicators[i]->IsClamped()) << i;
        EXPECT_LE(std::fabs(At(i).x), 640.0f - 84.0f + 1e-3f) << i;
        EXPECT_LE(std::fabs(At(i).y), 360.0f - 62.0f + 1e-3f) << i;
        EXPECT_FALSE(BoxOf(i).Overlaps(clock)) << "clear of the clock: " << i;
        ExpectArrowTowardsTarget(i, "all round");
    }
}

class EdgeLabelsAndTheClock : public LabelLayoutTest, public ::testing::WithParamInterface<bool> {};

TEST_P(EdgeLabelsAndTheClock, KeepClearOfItWhileItShows) {
    const bool shown = GetParam();
    Setup({{-0.5f, 0, 100}, {0, 0, 100}, {0.5f, 0, 100}}, shown);
    ExpectApart("under the clock");
    const Box clock = Clock();
    for (size_t i = 0; i < indicators.size(); ++i) EXPECT_NE(BoxOf(i).Overlaps(clock), shown) << i;
    if (!shown) {
        EXPECT_NEAR(At(1).x, 0.0f, 0.5f) << "nothing to make room for";
    }
}

INSTANTIATE_TEST_SUITE_P(ShownOrHidden, EdgeLabelsAndTheClock, ::testing::Bool());

// What the layout keeps clear of is found once and kept: changes made after it has run, to what
// shows, to the tree under a HUD piece or to the labels themselves, are still followed.
class LayoutAfterAChange;
struct LayoutChange {
    const char* name;
    const char* what;
    bool clockShown;
    // Makes the change and returns the box the labels must now keep clear of, if any.
    std::optional<Box> (*make)(LayoutAfterAChange&);
};

class LayoutAfterAChange : public LabelLayoutTest, public ::testing::WithParamInterface<LayoutChange> {
public:
    using LabelLayoutTest::Clock;
    using LabelLayoutTest::Find;
    using LabelLayoutTest::host;
    using LabelLayoutTest::indicators;
    using LabelLayoutTest::OnCanvas;
};

TEST_P(LayoutAfterAChange, IsFollowed) {
    const LayoutChange& c = GetParam();
    Setup({{-0.5f, 0, 100}, {0, 0, 100}, {0.5f, 0, 100}}, c.clockShown);
    const std::optional<Box> clear = c.make(*this);
    for (int frame = 0; frame < 2; ++frame) host.Frame(0.02f);
    ExpectApart(c.what);
    if (clear) {
        for (size_t i = 0; i < indicators.size(); ++i)
            EXPECT_FALSE(BoxOf(i).Overlaps(*clear)) << c.what << ": label " << i;
    } else {
        EXPECT_NEAR(At(1).x, 0.0f, 0.5f) << c.what << ": nothing to make room for";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Changes, LayoutAfterAChange,
    ::testing::Values(LayoutChange{"ClockShown", "the clock shown", false,
                                   [](LayoutAfterAChange& view) -> std::optional<Box> {
                                       view.Find<RectTransform>("Clock")->GetSceneObject().SetActive(true);
                                       return view.Clock();
                                   }},
                      LayoutChange{"ClockTextEmptied", "the clock's text emptied", true,
                                   [](LayoutAfterAChange& view) -> std::optional<Box> {
                                       view.Find<Text>("Clock")->SetText("");
                                       return std::nullopt;
                                   }},
                      // The clock no longer shows: only a layout that saw the new piece keeps clear.
                      LayoutChange{"PieceAdded", "a piece added under the emptied clock", true,
                                   [](LayoutAfterAChange& view) -> std::optional<Box> {
                                       RectTransform* clock = view.Find<RectTransform>("Clock");
                                       view.Find<Text>("Clock")->SetText("");
                                       SceneObject* badge =
                                           SceneObject::Create("Badge", &clock->GetTransform());
                                       RectTransform& rect = RectTransform::Ensure(*badge);
                                       rect.SetSizeDelta({200, 80});
                                       badge->AddComponent<Text>()->SetText("!");
                                       return LayoutAfterAChange::OnCanvas(rect);
                                   }},
                      LayoutChange{"ClockMoved", "the clock moved onto the labels", true,
                                   [](LayoutAfterAChange& view) -> std::optional<Box> {
                                       view.Find<RectTransform>("Clock")->SetAnchoredPosition({200, -40});
                                       return view.Clock();
                                   }},
                      LayoutChange{"ClockWidened", "the clock widened", true,
                                   [](LayoutAfterAChange& view) -> std::optional<Box> {
                                       view.Find<RectTransform>("Clock")->SetSizeDelta({700, 80});
                                       return view.Clock();
                                   }},
                      LayoutChange{"LabelTakenAway", "a label taken away", true,
                                   [](LayoutAfterAChange& view) -> std::optional<Box> {
                                       DestroyImmediate(&view.indicators[1]->GetSceneObject());
                                       view.indicators.erase(view.indicators.begin() + 1);
                                       return view.Clock();
                                   }},
                      LayoutChange{"LabelShownAgain", "a hidden label shown again", true,
                                   [](LayoutAfterAChange& view) -> std::optional<Box> {
                                       view.indicators[1]->GetSceneObject().SetActive(false);
                                       view.host.Frame(0.02f);
                                       view.indicators[1]->GetSceneObject().SetActive(true);
                                       return view.Clock();
                                   }}),
    [](const ::testing::TestParamInfo<LayoutChange>& change) { return std::string(change.param.name); });

TEST_F(LabelLayoutTest, LabelsThatOneRowCannotHoldGoToRowsFurtherIn) {
    std::vector<Vec3> targets;
    for (int i = 0; i < 18; ++i) targets.push_back({-3.0f + 6.0f * static_cast<float>(i) / 17.0f, 0, 100});
    Setup(targets, false);
    ExpectApart("two rows");
    const float secondRow = TopRow - (62 + Half.y + Gap);  // clear of the first row's arrows
    int first = 0, second = 0;
    for (size_t i = 0; i < indicators.size(); ++i) {
        const float y = At(i).y;
        EXPECT_TRUE(std::fabs(y - TopRow) < 1e-3f || std::fabs(y - secondRow) < 1e-3f) << i << " at " << y;
        (std::fabs(y - TopRow) < 1e-3f ? first : second)++;
    }
    EXPECT_EQ(first, 13) << "a full first row: (1112 / 90) + 1 labels";
    EXPECT_EQ(second, 5);
}

TEST_F(LabelLayoutTest, LabelsOnScreenStayPutAndAreDrawnOverTheEdgeOnes) {
    // Two characters on screen (the nearer one lower on the screen), one just under the top edge,
    // and one far up whose label would land on that one's.
    Setup({{0, 0, 5}, {0, 0, -5}, {0, 0, 100}, {0, 0, 9.4f}}, false);
    const float perMetre = 360.0f / (20.0f * std::tan(30.0f * Deg2Rad));
    const struct {
        size_t label;
        float y;
    } onScreen[] = {{0, 5 * perMetre}, {1, -5 * perMetre}, {3, 9.4f * perMetre}};
    for (const auto& c : onScreen) {
        EXPECT_FALSE(indicators[c.label]->IsClamped()) << c.label;
        EXPECT_NEAR(At(c.label).x, 0.0f, 0.01f) << c.label;
        EXPECT_NEAR(At(c.label).y, c.y, 0.01f) << "where its character puts it: " << c.label;
    }
    EXPECT_FALSE(BoxOf(2).Overlaps(BoxOf(3))) << "the edge label makes room for the one on screen";
    const auto place = [&](size_t i) { return indicators[i]->GetTransform().SiblingIndex(); };
    EXPECT_LT(place(2), place(3)) << "edge labels under the ones on screen";
    EXPECT_LT(place(3), place(0)) << "the farther character's label under the nearer one's";
    EXPECT_LT(place(0), place(1));
}

TEST_F(LabelLayoutTest, SteadyStepsAllocateNothing) {
    // Twelve characters circling in and out of the view, so labels keep changing edges, rows and
    // drawing order.
    Setup(std::vector<Vec3>(12));
    std::vector<Transform*> moved;
    for (size_t i = 0; i < indicators.size(); ++i)
        moved.push_back(&Root("Target" + std::to_string(i)).GetTransform());
    const auto step = [&](int frame) {
        for (size_t i = 0; i < moved.size(); ++i) {
            const float a = 0.05f * static_cast<float>(frame) + 0.52f * static_cast<float>(i);
            const float reach = 10.0f + 8.0f * static_cast<float>(i % 4);
            moved[i]->SetPosition({reach * std::cos(a), 0, reach * std::sin(a)});
        }
        host.Frame(0.02f);
    };
    int frame = 0;
    for (; frame < 300; ++frame) step(frame);
    const AllocScope scope;
    for (; frame < 900; ++frame) step(frame);
    EXPECT_EQ(scope.Allocations(), 0u);
}

TEST_F(LabelLayoutTest, ALabelThatIsItsOwnArrowOnlyTurns) {
    Setup({{30, 0, 100}}, false, true);  // up and to the right: the arrow turns
    SceneObject& label = indicators[0]->GetSceneObject();
    EXPECT_TRUE(label.ActiveSelf()) << "never hidden";
    EXPECT_NEAR(At(0).y, TopRow, 1e-3f);
    EXPECT_FALSE(Approximately(label.GetTransform().LocalRotation(), Quat::Identity())) << "turned";
    Root("Target0").GetTransform().SetPosition({0, 0, 0});
    host.Frame(0.02f);
    EXPECT_TRUE(label.ActiveSelf());
    EXPECT_FALSE(indicators[0]->IsClamped());
    EXPECT_TRUE(Approximately(label.GetTransform().LocalRotation(), Quat::Identity())) << "and back at rest";
}

}  // namespace
