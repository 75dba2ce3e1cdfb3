// Rectangles: anchors, pivot, anchored position and size give each element its place on screen,
// and the Transform's local position always says the same.
#include <cmath>
#include <string>

#include "UiFixture.h"

namespace {

using RectLayoutTest = UiTest;

// Checks how anchors, pivot, anchored position and size turn into a rectangle's local position,
// size and screen area, and that the result stays right when a parent, the canvas or the screen
// changes. The tests build a small tree with the UiTest helpers, change one thing, and compare the
// outcome with figures worked out by hand. Values flow from the screen size to the canvas scale,
// from there to the canvas size in units, and then down the tree from parent to child. Tests that
// change the screen size let UpdateLayout or a host frame run before they measure. Later tests
// cover copies, templates, a canvas added late, and the range of an image's fill amount.
TEST_F(RectLayoutTest, AnchorsPivotAndOffsetsPlaceTheRectangle) {
    Canvas* canvas = MakeCanvas();  // 1280 x 720 canvas units, one per pixel
    const struct {
        const char* name;
        RectLayout layout;
        // Measured from the parent's pivot, which for the canvas is its centre. The canvas's
        // lower-left corner is therefore (-640, -360), and an offset of (10, 20) from it gives
        // (-630, -340).
        Vec2 local;
        // The share of the parent between the anchors plus sizeDelta. The stretched band spans
        // half of 1280 and all of 720 with a zero sizeDelta, so it is 640 x 720; the margin case
        // is 1280 - 20 by 720 - 20.
        Vec2 size;
        // Lower-left corner and size in pixels, with y growing upwards. It is the local position
        // plus (640, 360), less the pivot's share of the size: the upper-right case gives 630 +
        // 640 - 100 = 1170 and 350 + 360 - 50 = 660.
        Rect screen;
    } cases[] = {
        {"centred", {}, {0, 0}, {100, 100}, {590, 310, 100, 100}},
        {"lower-left corner",
         {{0, 0}, {0, 0}, {0, 0}, {10, 20}, {50, 40}},
         {-630, -340},
         {50, 40},
         {10, 20, 50, 40}},
        {"upper-right corner",
         {{1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 50}},
         {630, 350},
         {100, 50},
         {1170, 660, 100, 50}},
        {"stretched with a margin",
         {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20}},
         {0, 0},
         {1260, 700},
         {10, 10, 1260, 700}},
        {"top bar", {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 80}}, {0, 360}, {1280, 80}, {0, 640, 1280, 80}},
        {"pivot on the left edge",
         {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0.5f}, {100, 0}, {200, 100}},
         {100, 0},
         {200, 100},
         {740, 310, 200, 100}},
        {"stretched band, corner pivot",
         {{0.25f, 0}, {0.75f, 1}, {0, 0}, {5, 5}, {0, 0}},
         {-315, -355},
         {640, 720},
         {325, 5, 640, 720}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RectTransform* rect = MakeRect(c.name, canvas->GetTransform(), c.layout);
        // When the anchors are apart, the pivot picks the point between them that the anchored
        // position counts from. The band's pivot of 0 picks its left anchor, a quarter of 1280
        // from the left edge, so x is -640 + 320 + 5 = -315.
        const Vec3 local = rect->GetTransform().LocalPosition();
        EXPECT_TRUE(Near(Vec2{local.x, local.y}, c.local));
        EXPECT_TRUE(Near(rect->Size(), c.size));
        EXPECT_TRUE(Near(rect->ScreenRect(), c.screen));
        EXPECT_TRUE(Near(rect->AnchoredPosition(), c.layout.anchoredPosition));
    }
}

TEST_F(RectLayoutTest, NestedRectanglesAddUpOnAScaledCanvas) {
    Canvas* canvas = MakeCanvas("Canvas", 0, {1920, 1080});  // two thirds of a pixel per unit
    // Width and height both give two thirds, 1280 / 1920 and 720 / 1080, so the blend between the
    // two axes has no influence here.
    ASSERT_FLOAT_EQ(canvas->ScaleFactor(), 2.0f / 3.0f);
    RectTransform* panel = MakeBox("Panel", canvas->GetTransform(), {300, 150, 900, 600});
    RectTransform* inner =
        MakeRect("Inner", panel->GetTransform(), {{1, 1}, {1, 1}, {1, 1}, {-30, -60}, {300, 150}});
    // Each figure of the box is in canvas units and shrinks by the scale: 300 becomes 200, 150
    // becomes 100, and 900 x 600 becomes 600 x 400 pixels.
    EXPECT_TRUE(Near(panel->ScreenRect(), {200, 100, 600, 400}));
    // Top-right of the panel is (1200, 750) units; the inner box ends 30 and 60 units short of it.
    EXPECT_TRUE(
        Near(inner->ScreenRect(), {(1200 - 30 - 300) * 2 / 3.0f, (750 - 60 - 150) * 2 / 3.0f, 200, 100}));
}

TEST_F(RectLayoutTest, TheTransformAndTheAnchoredPositionAlwaysAgree) {
    Canvas* canvas = MakeCanvas();
    RectTransform* rect =
        MakeRect("Corner", canvas->GetTransform(), {{1, 0}, {1, 0}, {0.5f, 0.5f}, {0, 0}, {40, 40}});
    Transform& t = rect->GetTransform();

    // The anchors sit in the lower-right corner, which is (640, -360) from the canvas centre, so
    // the offset lands at (590, -330).
    rect->SetAnchoredPosition({-50, 30});
    EXPECT_TRUE(Near(Vec2{t.LocalPosition().x, t.LocalPosition().y}, {640 - 50, -360 + 30}));

    t.SetLocalPosition({100, 0, 5});  // game code moving the object directly
    // The link works backwards too: the anchored position is the local position less the anchor
    // point, 100 - 640 = -540 and 0 + 360 = 360.
    EXPECT_TRUE(Near(rect->AnchoredPosition(), {100 - 640, 360}));
    // The pivot is in the middle of a 40 x 40 box, so the corner lies 20 to the left of and below
    // the new position.
    EXPECT_TRUE(Near(rect->ScreenRect(), {640 + 100 - 20, 360 - 20, 40, 40}));

    // Setting the anchored position rewrites x and y only; the z of 5 given through the Transform
    // has to survive it.
    rect->SetAnchoredPosition({0, 0});
    EXPECT_FLOAT_EQ(t.LocalPosition().z, 5) << "the depth is left alone";
}

TEST_F(RectLayoutTest, ChangingAParentKeepsWhatIsAnchoredToIt) {
    Canvas* canvas = MakeCanvas();
    RectTransform* panel = MakeRect("Panel", canvas->GetTransform(),
                                    {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 200}});
    RectTransform* corner =
        MakeRect("Corner", panel->GetTransform(), {{1, 1}, {1, 1}, {1, 1}, {-10, -10}, {20, 20}});
    RectTransform* fill =
        MakeRect("Fill", panel->GetTransform(), {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40}});
    // A grandchild, to show that a resize travels through the stretched child and does not stop at
    // the panel's direct children.
    RectTransform* dot = MakeRect("Dot", fill->GetTransform(), {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {4, 4}});

    // The pivot is central, so the panel grows evenly to both sides: its centre stays at (640,
    // 360) and its corner moves to 640 - 300 = 340 and 360 - 200 = 160. Its upper-right corner is
    // then at (940, 560).
    panel->SetSizeDelta({600, 400});
    EXPECT_TRUE(Near(panel->ScreenRect(), {340, 160, 600, 400}));
    EXPECT_TRUE(Near(corner->AnchoredPosition(), {-10, -10}));
    EXPECT_TRUE(Near(corner->ScreenRect(), {940 - 10 - 20, 560 - 10 - 20, 20, 20}))
        << "still in the top-right corner";
    // The fill keeps its sizeDelta of -40 and not its size: 600 - 40 by 400 - 40, with a margin of
    // 20 on each side.
    EXPECT_TRUE(Near(fill->ScreenRect(), {360, 180, 560, 360})) << "a stretched child grows with its parent";
    EXPECT_TRUE(Near(dot->ScreenRect(), {360, 180, 4, 4})) << "and what hangs on it follows";

    // Moving the pivot shifts the rectangle and not the anchored position: the lower-left corner
    // now sits where the centre was, at (640, 360).
    panel->SetPivot({0, 0});
    EXPECT_TRUE(Near(panel->AnchoredPosition(), {0, 0}));
    EXPECT_TRUE(Near(panel->ScreenRect(), {640, 360, 600, 400}))
        << "the pivot moved, the anchored position stayed";
    EXPECT_TRUE(Near(corner->ScreenRect(), {640 + 600 - 30, 360 + 400 - 30, 20, 20}));

    // The anchored position is still (0, 0), but it now counts from the canvas's lower-left
    // corner, so the panel jumps there and the children follow.
    panel->SetAnchors({0, 0}, {0, 0});
    EXPECT_TRUE(Near(panel->ScreenRect(), {0, 0, 600, 400}));
    EXPECT_TRUE(Near(dot->ScreenRect(), {20, 20, 4, 4}));
}

TEST_F(RectLayoutTest, SetSizeAccountsForStretchedAnchors) {
    Canvas* canvas = MakeCanvas();
    RectTransform* bar =
        MakeRect("Bar", canvas->GetTransform(), {{0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    // SetSize takes the final size and derives sizeDelta from it. Across, the anchors already span
    // 1280, so the delta is 1000 - 1280 = -280; vertically they coincide, and the delta is the
    // full 50.
    bar->SetSize({1000, 50});
    EXPECT_TRUE(Near(bar->Size(), {1000, 50}));
    EXPECT_TRUE(Near(bar->SizeDelta(), {-280, 50}));
}

TEST_F(RectLayoutTest, ARotatedOrScaledElementCoversItsTurnedScreenArea) {
    Canvas* canvas = MakeCanvas();
    RectTransform* arrow = MakeRect("Arrow", canvas->GetTransform(),
                                    {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 20}});
    arrow->GetTransform().SetLocalRotation(Quat::AngleAxis(90, Vec3::Forward()));
    // ScreenRect gives the upright box around the turned shape. A quarter turn about the centre
    // swaps 200 x 20 into 20 x 200, with its corner at 640 - 10 and 360 - 100.
    EXPECT_TRUE(Near(arrow->ScreenRect(), {630, 260, 20, 200}));
    arrow->GetTransform().SetLocalRotation(Quat::Identity());
    // The rotation is reset first, so this shows scale alone: 200 * 0.5 by 20 * 2, still centred
    // on (640, 360). The size of the rectangle itself is not what changes.
    arrow->GetTransform().SetLocalScale({0.5f, 2, 1});
    EXPECT_TRUE(Near(arrow->ScreenRect(), {590, 340, 100, 40}));
}

TEST_F(RectLayoutTest, ACanvasScalesItsReferenceResolutionToTheScreen) {
    const struct {
        int width, height;
        Vec2 reference;
        // 0 takes the ratio of the widths and 1 that of the heights. Between them the blend is
        // geometric: ratios of 1 and 2 at 0.5 give the square root of 2, where a plain average
        // would give 1.5.
        float match;
        float scale;
    } cases[] = {
        {1280, 720, {1280, 720}, 0.5f, 1.0f},
        {1920, 1080, {1280, 720}, 0.5f, 1.5f},
        {1280, 720, {1920, 1080}, 0.0f, 2.0f / 3.0f},
        {1000, 1000, {1000, 500}, 0.0f, 1.0f},             // follows the width
        {1000, 1000, {1000, 500}, 1.0f, 2.0f},             // follows the height
        {1000, 1000, {1000, 500}, 0.5f, std::sqrt(2.0f)},  // an even blend of the two
        {0, 720, {1280, 720}, 0.5f, 0.0f},                 // no area, no scale
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " match " +
                     std::to_string(c.match));
        // The screen size has to be set before MakeCanvas, which already runs a layout with it.
        InputFeed::SetScreenSize(c.width, c.height);
        Canvas* canvas = MakeCanvas("Canvas", 0, c.reference);
        canvas->SetMatchWidthOrHeight(c.match);
        // MakeCanvas laid the canvas out before the match value was set, so a second layout is
        // needed for it to count.
        canvas->UpdateLayout();
        EXPECT_NEAR(canvas->ScaleFactor(), c.scale, 1e-5f);
        // The canvas size is the screen divided by the scale, so the case with no width is left
        // out here to avoid dividing by zero.
        if (c.scale > 0) {
            EXPECT_TRUE(Near(canvas->Size(), {c.width / c.scale, c.height / c.scale}, 1e-2f));
            EXPECT_TRUE(
                Near(canvas->GetRectTransform().ScreenRect(), {0, 0, float(c.width), float(c.height)}, 1e-2f))
                << canvas->GetRectTransform().ScreenRect();
        }
    }
}

TEST_F(RectLayoutTest, TheCanvasFollowsTheScreenAtTheNextFrame) {
    Canvas* canvas = MakeCanvas("Canvas", 0, {1280, 720});
    RectTransform* corner =
        MakeRect("Corner", canvas->GetTransform(), {{1, 1}, {1, 1}, {1, 1}, {0, 0}, {100, 100}});
    InputFeed::SetScreenSize(2560, 1440);
    // No UpdateLayout call here: the frame itself has to notice the new screen size.
    host.Frame(0.02f);
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 2.0f);
    // At scale 2 the 100-unit box covers 200 pixels and still ends at the upper-right corner: 2560
    // - 200 and 1440 - 200.
    EXPECT_TRUE(Near(corner->ScreenRect(), {2360, 1240, 200, 200}));
    InputFeed::SetScreenSize(1000, 1000);  // another shape: the canvas gets another size in units
    host.Frame(0.02f);
    EXPECT_TRUE(Near(canvas->GetRectTransform().ScreenRect(), {0, 0, 1000, 1000}, 1e-2f));
    // Width and height now ask for different scales, so the expected box is built from the scale
    // the canvas reports. What is tested is that the corner stays attached to the screen's edge.
    const float scale = canvas->ScaleFactor();
    EXPECT_TRUE(Near(corner->ScreenRect(), {1000 - 100 * scale, 1000 - 100 * scale, 100 * scale, 100 * scale},
                     1e-2f));
}

TEST_F(RectLayoutTest, AClonedTreeKeepsItsLayout) {
    Canvas* canvas = MakeCanvas();
    RectTransform* panel =
        MakeRect("Panel", canvas->GetTransform(), {{0, 0}, {0, 0}, {0, 0}, {100, 100}, {300, 200}});
    MakeRect("Corner", panel->GetTransform(), {{1, 1}, {1, 1}, {1, 1}, {-5, -5}, {10, 10}});
    // Counted from the panel's pivot at (100, 100), this puts the child's upper-right corner at
    // (250, 200) on screen. Its anchored position thereby becomes 150 - 300 = -150 and 100 - 200 =
    // -100, which the copy has to take over.
    panel->GetTransform().Find("Corner")->SetLocalPosition(
        {150, 100, 0});  // moved by hand, not through its rectangle

    SceneObject* copy = Instantiate(panel->GetSceneObject(), &canvas->GetTransform(), false);
    auto* copyPanel = copy->GetComponent<RectTransform>();
    auto* copyCorner = copy->GetTransform().Find("Corner")->GetSceneObject().GetComponent<RectTransform>();
    EXPECT_TRUE(Near(copyPanel->ScreenRect(), panel->ScreenRect()));
    EXPECT_TRUE(Near(copyCorner->ScreenRect(), {240, 190, 10, 10}))
        << "the hand-moved child stays where it was put";
    EXPECT_TRUE(Near(copyPanel->SizeDelta(), {300, 200}));
    copyPanel->SetSizeDelta({100, 100});
    // The copy's upper-right corner is now at (200, 200). The offset of (-150, -100) leads to (50,
    // 100), and the 10 x 10 box hangs to the left of and below that point.
    EXPECT_TRUE(Near(copyCorner->ScreenRect(), {40, 90, 10, 10}))
        << "the copy's child keeps its place from the corner";
    auto* corner = panel->GetTransform().Find("Corner")->GetSceneObject().GetComponent<RectTransform>();
    EXPECT_TRUE(Near(corner->ScreenRect(), {240, 190, 10, 10})) << "the original is left alone";
}

// A template's rectangles are laid out before the copy has a parent: under one, a stretched copy
// takes its parent's size, and what is anchored in it keeps its anchored place.
TEST_F(RectLayoutTest, ACopyUnderAParentOfAnotherSizeKeepsItsAnchoredLayout) {
    Canvas* canvas = MakeCanvas();
    RectTransform* panel = MakeRect("Panel", canvas->GetTransform(),
                                    {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {400, 200}});
    SceneObject* view = Templates::Create("View");
    RectTransform& viewRect = RectTransform::Ensure(*view);
    viewRect.SetAnchors({0, 0}, {1, 1});
    // With anchors at both ends and a zero sizeDelta the view takes exactly the size of the parent
    // it is put under.
    viewRect.SetSizeDelta({0, 0});
    RectTransform* corner =
        MakeRect("Corner", view->GetTransform(), {{1, 1}, {1, 1}, {0.5f, 0.5f}, {-20, -15}, {30, 20}});
    RectTransform* centre = MakeRect("Centre", view->GetTransform(),
                                     {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 40}, {10, 10}});
    // Read before the copy is made, so that the comparison at the end shows whether instantiating
    // altered the template.
    const Vec2 cornerAt = corner->AnchoredPosition();

    SceneObject* copy = Instantiate(*view, &panel->GetTransform(), false);
    const auto rectOf = [&](const char* name) {
        return copy->GetTransform().Find(name)->GetSceneObject().GetComponent<RectTransform>();
    };
    // The panel's centre is 100 and 50 off the canvas centre, at (740, 410). Its 400 x 200 area
    // starts at (540, 310), and the copy fills it.
    EXPECT_TRUE(Near(copy->GetComponent<RectTransform>()->ScreenRect(), {540, 310, 400, 200}));
    EXPECT_TRUE(Near(rectOf("Corner")->AnchoredPosition(), {-20, -15}));
    EXPECT_TRUE(Near(rectOf("Corner")->ScreenRect(), {940 - 20 - 15, 510 - 15 - 10, 30, 20}))
        << "in the top right corner of the panel";
    // 40 above the panel's centre is (740, 450); half of the 10 x 10 box is taken off for the
    // corner.
    EXPECT_TRUE(Near(rectOf("Centre")->ScreenRect(), {735, 445, 10, 10}));
    EXPECT_TRUE(Near(corner->AnchoredPosition(), cornerAt)) << "the template is left alone";
    EXPECT_TRUE(Near(centre->AnchoredPosition(), {0, 40}));
}

TEST_F(RectLayoutTest, AnElementClonedAtAScreenPointStaysThere) {
    Canvas* canvas = MakeCanvas();
    SceneObject* label = Templates::Create("Label");
    RectTransform& rect = RectTransform::Ensure(*label);
    rect.SetSizeDelta({80, 20});
    rect.SetAnchoredPosition({300, 300});
    // The position passed in overrides the template's anchored position of (300, 300). The
    // rectangle's centre lands on (200, 100), so its corner is at 200 - 40 and 100 - 10.
    SceneObject* copy = Instantiate(*label, Vec3{200, 100, 0}, Quat::Identity(), &canvas->GetTransform());
    EXPECT_TRUE(Near(copy->GetComponent<RectTransform>()->ScreenRect(), {160, 90, 80, 20}));
}

TEST_F(RectLayoutTest, AddingACanvasKeepsTheRectanglesAlreadyBelowIt) {
    // Built before the canvas has its rectangle, as a scene file may list them.
    SceneObject* root = SceneObject::Create("Root");
    RectTransform* child =
        MakeRect("Child", root->GetTransform(), {{1, 0}, {1, 0}, {1, 0}, {-10, 10}, {50, 50}});
    RectTransform* grandchild =
        MakeRect("Grandchild", child->GetTransform(), {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-10, -10}});
    // The root has no rectangle until now, so the child had nothing to measure its anchors
    // against. Once the canvas is there, its offset has to be read from the lower-right corner, as
    // it was written.
    root->AddComponent<Canvas>()->SetReferenceResolution({1280, 720});
    root->GetComponent<Canvas>()->UpdateLayout();
    EXPECT_TRUE(Near(child->ScreenRect(), {1280 - 10 - 50, 10, 50, 50}));
    // Stretched over the 50 x 50 child at (1220, 10) with a sizeDelta of -10, which leaves 5 units
    // on each side.
    EXPECT_TRUE(Near(grandchild->ScreenRect(), {1225, 15, 40, 40}));
}

TEST_F(RectLayoutTest, AFillAmountStaysWithinZeroAndOne) {
    auto* image = SceneObject::Create("Bar")->AddComponent<Image>();
    const struct {
        // NaN has its own case because ordered comparisons with it are false, so a clamp made only
        // of such tests can let it through. It has to end as 0.
        float given, kept;
    } cases[] = {{0.25f, 0.25f}, {1.5f, 1.0f}, {-0.1f, 0.0f}, {std::nanf(""), 0.0f}};
    for (const auto& c : cases) {
        image->SetFillAmount(c.given);
        EXPECT_FLOAT_EQ(image->FillAmount(), c.kept) << c.given;
    }
}

}  // namespace
