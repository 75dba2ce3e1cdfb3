// The UI hit test: raycast targets under a screen point, topmost first.
#include <string>
#include <vector>

#include "UiFixture.h"

namespace {

// Checks which UI elements lie under a screen point and in which order they are reported. SetUp
// builds a canvas of overlapping images, and NamesAt turns the hits of EventSystem::RaycastAll
// into names, so that a test compares whole lists, topmost first. The tests then change sibling
// order, flags, active state, canvases or rotation and ask again. They run no frame in between, so
// a change has to show in the very next query.
class HitTestTest : public UiTest {
protected:
    // Back covers the screen; Left and Right overlap in the middle, Right drawn later; Badge is a
    // child of Left.
    void SetUp() override {
        canvas = MakeCanvas();
        Transform& root = canvas->GetTransform();
        // Boxes are given as x, y, width and height, measured from the parent's lower-left corner.
        MakeImage("Back", root, {0, 0, 1280, 720});
        left = MakeImage("Left", root, {0, 0, 400, 720});
        MakeImage("Right", root, {300, 0, 400, 720});
        MakeImage("Badge", left->GetTransform(), {50, 50, 100, 100});
    }

    static std::vector<std::string> NamesAt(Vec2 point) {
        std::vector<RaycastResult> hits;
        EventSystem::RaycastAll(point, hits);
        std::vector<std::string> names;
        // A hit whose object is null becomes "<gone>", so it shows up as a mismatch in the list
        // instead of crashing the test.
        for (const RaycastResult& hit : hits) names.push_back(hit.object ? hit.object->Name() : "<gone>");
        return names;
    }
    using Names = std::vector<std::string>;

    Canvas* canvas = nullptr;
    Image* left = nullptr;
};

TEST_F(HitTestTest, TargetsComeTopmostFirst) {
    // Left spans x from 0 to 400 and Right from 300 to 700, so x = 350 lies in both, while x = 400
    // belongs to Right alone.
    const struct {
        Vec2 point;
        Names expected;
    } cases[] = {
        {{350, 300}, {"Right", "Left", "Back"}},  // a later sibling is drawn over an earlier one
        {{60, 60}, {"Badge", "Left", "Back"}},    // a child over its parent
        {{1000, 300}, {"Back"}},
        {{400, 10}, {"Right", "Back"}},  // Left's right edge is not part of it
        {{0, 0}, {"Left", "Back"}},      // its lower-left corner is
        {{-1, 300}, {}},                 // off the screen
    };
    for (const auto& c : cases) EXPECT_EQ(NamesAt(c.point), c.expected) << c.point;
}

TEST_F(HitTestTest, AMovedSiblingStacksAtItsNewPlace) {
    // Reads the order from the hierarchy itself. Children are drawn first to last, so where all
    // three images overlap, the hits are this list reversed.
    const auto order = [this] {
        Names names;
        for (const Transform* t : canvas->GetTransform().Children())
            names.push_back(t->GetSceneObject().Name());
        return names;
    };
    const struct {
        int index;
        Names hits, order;
    } cases[] = {
        {2, {"Left", "Right", "Back"}, {"Back", "Right", "Left"}},   // to the top: over Right
        {0, {"Right", "Back", "Left"}, {"Left", "Back", "Right"}},   // to the bottom: under Back too
        {99, {"Left", "Right", "Back"}, {"Back", "Right", "Left"}},  // past the end: the top
        {-3, {"Right", "Back", "Left"}, {"Left", "Back", "Right"}},  // before the start: the bottom
        {1, {"Right", "Left", "Back"}, {"Back", "Left", "Right"}},
    };
    // The cases run on one canvas, each starting from the order the previous one left. The index
    // is the final place among the siblings: the last case starts at Left, Back, Right, and index
    // 1 puts Left between the other two.
    for (const auto& c : cases) {
        left->GetTransform().SetSiblingIndex(c.index);
        EXPECT_EQ(order(), c.order) << c.index;
        EXPECT_EQ(NamesAt({350, 300}), c.hits) << c.index;
    }
    EXPECT_EQ(NamesAt({60, 60}), (Names{"Badge", "Left", "Back"})) << "children move with their parent";
}

TEST_F(HitTestTest, InactiveObjectsAndNonTargetsAreLeftOut) {
    left->SetColor(Rgba::Clear());
    EXPECT_EQ(NamesAt({60, 60}), (Names{"Badge", "Left", "Back"}))
        << "a transparent image still catches presses";

    // The flag concerns Left's own graphic alone, so its child Badge is still hit. Deactivating
    // the object, tried next, takes the child out too. Each change is undone before the next so
    // that the effects do not mix.
    left->SetRaycastTarget(false);
    EXPECT_EQ(NamesAt({60, 60}), (Names{"Badge", "Back"}));
    left->SetRaycastTarget(true);

    left->GetSceneObject().SetActive(false);
    EXPECT_EQ(NamesAt({60, 60}), (Names{"Back"})) << "an inactive parent hides its children too";
    left->GetSceneObject().SetActive(true);

    // With the canvas object inactive even Back is gone, and the result is an empty list.
    canvas->GetSceneObject().SetActive(false);
    EXPECT_EQ(NamesAt({60, 60}), (Names{}));
}

TEST_F(HitTestTest, TextsLetPressesThroughUnlessMadeTargets) {
    auto* caption = MakeBox("Caption", canvas->GetTransform(), {900, 600, 100, 50})
                        ->GetSceneObject()
                        .AddComponent<Text>();
    // A new Text does not take part in hit tests, unlike a new Image, so the point inside the
    // caption's box finds Back until the flag is set.
    EXPECT_EQ(NamesAt({950, 620}), (Names{"Back"}));
    caption->SetRaycastTarget(true);
    EXPECT_EQ(NamesAt({950, 620}), (Names{"Caption", "Back"}));
}

TEST_F(HitTestTest, CanvasesStackBySortingOrderThenByCreation) {
    Canvas* over = MakeCanvas("Over", 5);
    Canvas* under = MakeCanvas("Under", -5);
    Canvas* peer = MakeCanvas("Peer", 0);  // same order as the first canvas, created later
    MakeImage("OverBox", over->GetTransform(), {1000, 0, 100, 100});
    MakeImage("UnderBox", under->GetTransform(), {1000, 0, 100, 100});
    MakeImage("PeerBox", peer->GetTransform(), {1000, 0, 100, 100});
    // Sorting order decides first: 5 comes on top and -5 lies even below Back. PeerBox and Back
    // tie at 0, and the canvas created later wins.
    EXPECT_EQ(NamesAt({1050, 50}), (Names{"OverBox", "PeerBox", "Back", "UnderBox"}));

    std::vector<RaycastResult> hits;
    EventSystem::RaycastAll({1050, 50}, hits);
    ASSERT_EQ(hits.size(), 4u);
    EXPECT_EQ(hits[0].sortingOrder, 5);
    // Depth falls strictly from hit to hit although the hits come from four canvases, so it counts
    // across canvases and does not restart in each.
    for (size_t i = 1; i < hits.size(); ++i) EXPECT_LT(hits[i].depth, hits[i - 1].depth) << "drawing order";
}

TEST_F(HitTestTest, ATurnedElementIsHitOnlyWhereItLies) {
    // The bar is 200 by 20 around its centre at (900, 400). After the 45 degree turn, (960, 460)
    // is about 85 units along it, within the half length of 100. (960, 340) is about 85 units
    // across it, far beyond the half height of 10.
    RectTransform* bar =
        MakeRect("Bar", canvas->GetTransform(), {{0, 0}, {0, 0}, {0.5f, 0.5f}, {900, 400}, {200, 20}});
    bar->GetSceneObject().AddComponent<Image>();
    bar->GetTransform().SetLocalRotation(Quat::AngleAxis(45, Vec3::Forward()));
    EXPECT_EQ(NamesAt({900, 400}), (Names{"Bar", "Back"}));
    EXPECT_EQ(NamesAt({960, 460}), (Names{"Bar", "Back"})) << "along the turned bar";
    EXPECT_EQ(NamesAt({960, 340}), (Names{"Back"})) << "inside its box on screen, but off the bar itself";
}

TEST_F(HitTestTest, AGraphicWithoutARectangleIsNeverHit) {
    // Created without MakeRect or MakeBox, so the object has no RectTransform. Its Image is active
    // and a target, but without an area it cannot contain a point.
    SceneObject* loose = SceneObject::Create("Loose", &canvas->GetTransform());
    loose->AddComponent<Image>();
    EXPECT_EQ(NamesAt({1000, 360}), (Names{"Back"}));
}

}  // namespace
