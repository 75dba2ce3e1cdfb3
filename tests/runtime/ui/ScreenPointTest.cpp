// Screen points to points of a rectangle or of the canvas, and the cases where there is none.
#include <string>

#include "UiFixture.h"

namespace {

using ScreenPointTest = UiTest;

// Checks the way back from pixels to a rectangle's own units, and to those of the canvas. The
// conversion undoes the canvas scale and the rectangle's position and rotation, and reports
// through its return value whether there was a point to find. On success the out parameter
// receives the point, counted from the pivot; on failure it must keep what the caller put in, so
// the tests fill it with a marker first.
TEST_F(ScreenPointTest, AScreenPointLandsInTheRectanglesOwnSpace) {
    Canvas* canvas = MakeCanvas("Canvas", 0, {1920, 1080});  // 2/3 pixel per unit: 1920 x 1080 units
    RectTransform* panel =
        MakeRect("Panel", canvas->GetTransform(), {{0, 0}, {0, 0}, {0, 0}, {300, 150}, {600, 300}});
    RectTransform* turned = MakeRect("Turned", canvas->GetTransform(),
                                     {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100}});
    turned->GetTransform().SetLocalRotation(Quat::AngleAxis(90, Vec3::Forward()));
    const struct {
        const char* name;
        RectTransform* rect;
        Vec2 screen;
        // In canvas units from the pivot. (260, 130) is 60 and 30 pixels from the panel's pivot,
        // and at two thirds of a pixel per unit that makes 90 and 45. For the turned rectangle, 20
        // pixels to the right are 30 units, and undoing the quarter turn makes them point down its
        // own y axis.
        Vec2 local;
    } cases[] = {
        {"the canvas centre", &canvas->GetRectTransform(), {640, 360}, {0, 0}},
        {"the screen's lower-left corner", &canvas->GetRectTransform(), {0, 0}, {-960, -540}},
        {"the panel's pivot", panel, {200, 100}, {0, 0}},
        {"inside the panel", panel, {260, 130}, {90, 45}},
        {"outside the panel still converts", panel, {0, 0}, {-300, -150}},
        {"a turned rectangle turns the point", turned, {640 + 20, 360}, {0, -30}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // No case expects (-1, -1), so a call that returned true without writing a result would be
        // noticed.
        Vec2 local{-1, -1};
        ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(*c.rect, c.screen, local));
        EXPECT_TRUE(Near(local, c.local));
    }
    Vec2 point;
    ASSERT_TRUE(RectTransformUtility::ScreenPointToCanvasPoint(*canvas, {1280, 720}, point));
    // Canvas points count from the centre, so the upper-right corner of the screen is half of 1920
    // x 1080.
    EXPECT_TRUE(Near(point, {960, 540}));
}

TEST_F(ScreenPointTest, WithoutAPlaceOnTheScreenTheCallerKeepsItsValue) {
    Canvas* canvas = MakeCanvas();
    SceneObject* loose = SceneObject::Create("Loose");
    RectTransform& outside = RectTransform::Ensure(*loose);
    RectTransform* flat = MakeBox("Flat", canvas->GetTransform(), {0, 0, 100, 100});
    RectTransform* edgeOn = MakeBox("EdgeOn", canvas->GetTransform(), {0, 0, 100, 100});
    // A scale of zero maps each x to the same place and cannot be undone, so there is no local
    // point to return.
    flat->GetTransform().SetLocalScale({0, 1, 1});
    // The plane now runs along the line of sight, and a line from the screen point does not cross
    // it at one place.
    edgeOn->GetTransform().SetLocalRotation(Quat::AngleAxis(90, Vec3::Up()));
    const struct {
        const char* name;
        const RectTransform* rect;
    } cases[] = {
        {"under no canvas", &outside},
        {"squashed to nothing", flat},
        {"turned edge-on to the screen", edgeOn},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Vec2 kept{7, 8};
        EXPECT_FALSE(RectTransformUtility::ScreenPointToLocalPointInRectangle(*c.rect, {10, 10}, kept));
        EXPECT_EQ(kept, (Vec2{7, 8}));
        EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(*c.rect, {10, 10}));
    }

    // With no screen area the canvas scale is 0, and pixels cannot be turned into units.
    InputFeed::SetScreenSize(0, 0);  // a minimised window
    canvas->UpdateLayout();
    Vec2 kept{7, 8};
    EXPECT_FALSE(RectTransformUtility::ScreenPointToCanvasPoint(*canvas, {10, 10}, kept));
    EXPECT_EQ(kept, (Vec2{7, 8}));
}

TEST_F(ScreenPointTest, ATiltedRectangleIsMetWhereTheScreenPointFallsOnItsPlane) {
    Canvas* canvas = MakeCanvas();
    RectTransform* tilted = MakeRect("Tilted", canvas->GetTransform(),
                                     {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 200}});
    tilted->GetTransform().SetLocalRotation(
        Quat::AngleAxis(60, Vec3::Up()));  // leaning back: half as wide on screen
    Vec2 local;
    ASSERT_TRUE(
        RectTransformUtility::ScreenPointToLocalPointInRectangle(*tilted, {640 + 25, 360 + 10}, local));
    // Tilting by 60 degrees about the vertical halves the width, as the cosine is 0.5. 25 pixels
    // to the right of the centre are therefore 50 units along the rectangle, while the 10 upwards
    // stay 10.
    EXPECT_TRUE(Near(local, {50, 10}));
    EXPECT_TRUE(Near(tilted->ScreenRect(), {590, 260, 100, 200}, 1e-2f));
}

}  // namespace
