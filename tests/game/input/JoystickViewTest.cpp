// The joystick's on-screen base and knob, driven by touches through the real joystick.
#include <gtest/gtest.h>

#include "game/input/JoystickInputController.h"
#include "game/input/JoystickView.h"
#include "platform/RectTransform.h"
#include "runtime/input/InputFeed.h"
#include "support/GameScene.h"

namespace {

// Builds a canvas with a base, a knob and the view over them, then feeds raw touches and checks
// what is drawn. Touches go in through InputFeed, the joystick controller reads them during a
// frame, and the view places the two graphics, so a touch needs a Step before its effect can be
// checked. Touches are in screen pixels while sizes and positions are in canvas units, so at the
// default screen size each expected figure is half its pixel value.
constexpr const char* Joystick = R"(scene: Joystick
index: 9
objects:
  - name: Joystick
    components:
      - type: JoystickInputController
        _activeAtStart: true
        _normalizedDeadZone: 0.3
)";

// Base and knob anchored at the canvas centre, and the view over them.
constexpr const char* Graphics = R"(      - name: Back
        components:
          - type: RectTransform
            anchorMin: [0.5, 0.5]
            anchorMax: [0.5, 0.5]
          - type: Image
            raycastTarget: false
      - name: Front
        components:
          - type: RectTransform
            anchorMin: [0.5, 0.5]
            anchorMax: [0.5, 0.5]
          - type: Image
            raycastTarget: false
      - name: View
        components:
          - type: JoystickView
            _joystickBack: Canvas/Back
            _joystickFront: Canvas/Front
  - name: UI
    components:
      - type: GameUICanvas
        _canvas: Canvas
)";

// Setup must run before anything else in a test, because the three pointers stay null until it has
// looked the objects up.
class JoystickViewTest : public GameSceneTest {
protected:
    // The canvas's reference resolution is 1280 x 720: a screen twice that size scales it by 2.
    void Setup(int screenWidth = 2560, int screenHeight = 1440) {
        // The screen size is set before the scenes are built, so the first frame already works
        // with the canvas scale the tests expect.
        InputFeed::SetScreenSize(screenWidth, screenHeight);
        Build(Joystick);
        Build(JoystickAreaYaml(Graphics));
        host.Frame(0.02f);
        view = Find<JoystickView>("View");
        back = Find<RectTransform>("Back");
        front = Find<RectTransform>("Front");
    }
    // Reads both graphics and reports a mismatch without stopping the test; the answer is then the
    // base's state.
    bool Shown() const {
        const bool b = back->GetSceneObject().ActiveSelf(), f = front->GetSceneObject().ActiveSelf();
        EXPECT_EQ(b, f) << "the two graphics show together";
        return b;
    }
    void Step() { host.Frame(0.02f); }

    JoystickView* view = nullptr;
    RectTransform* back = nullptr;
    RectTransform* front = nullptr;
    // Centre of the default 2560 x 1440 screen. The graphics are anchored at the canvas centre, so
    // a touch here corresponds to anchored position (0, 0). A test that passes Setup another size
    // needs another point.
    const Vec2 centre{1280, 720};
};

TEST_F(JoystickViewTest, SquaresAreSizedFromTheRadiusInCanvasUnits) {
    Setup();  // radius 50 px at canvas scale 2
    // 75 canvas units are 150 px, three times the 50 px radius; the knob's 37.5 units are 75 px,
    // half the base.
    EXPECT_FLOAT_EQ(back->Size().x, 75.0f);
    EXPECT_FLOAT_EQ(back->Size().y, 75.0f);
    EXPECT_FLOAT_EQ(front->Size().x, 37.5f);
    EXPECT_FLOAT_EQ(front->Size().y, 37.5f);
}

TEST_F(JoystickViewTest, PressIsDrawnAtTheDraggedOriginAndUnderTheFinger) {
    Setup();
    EXPECT_FALSE(Shown()) << "hidden until a press starts";
    InputFeed::TouchDown(0, centre);
    Step();
    // A finger that is down but has not moved is still within the dead zone, so nothing is drawn
    // yet.
    EXPECT_FALSE(Shown());
    InputFeed::TouchMove(0, centre + Vec2{80, 0});  // radius 50: the origin is dragged 30 px
    Step();
    ASSERT_TRUE(Shown());
    EXPECT_FLOAT_EQ(back->AnchoredPosition().x, 15.0f) << "30 px at canvas scale 2";
    EXPECT_FLOAT_EQ(back->AnchoredPosition().y, 0.0f);
    // The knob is placed by the finger, not by the dragged origin: 80 px from the centre gives 80
    // / 2 = 40 units, while the base sits at 15.
    EXPECT_FLOAT_EQ(front->AnchoredPosition().x, 40.0f) << "the knob stays under the finger";
    InputFeed::TouchUp(0);
    Step();
    EXPECT_FALSE(Shown());
}

TEST_F(JoystickViewTest, PressInsideTheDeadZoneNeverShows) {
    Setup();
    InputFeed::TouchDown(0, centre);
    Step();
    // The dead zone is 0.3 of the 50 px radius, that is 15 px, so a 10 px move stays inside it.
    InputFeed::TouchMove(0, centre + Vec2{10, 0});
    Step();
    EXPECT_FALSE(Shown());
    InputFeed::TouchUp(0);
    Step();
    EXPECT_FALSE(Shown());
}

TEST_F(JoystickViewTest, SwitchedOffItHidesAndDrawsOnlyPressesStartedAfterwards) {
    Setup();
    InputFeed::TouchDown(0, centre);
    Step();
    // 40 px is beyond the 15 px dead zone but within the 50 px radius, so the press shows without
    // dragging the origin.
    InputFeed::TouchMove(0, centre + Vec2{40, 0});
    Step();
    ASSERT_TRUE(Shown());
    view->SetIsActive(false);
    // No Step comes between the switch and this check: hiding has to happen inside SetIsActive
    // itself.
    EXPECT_FALSE(Shown());
    // The press goes on while the view is off, so the finger is still down when the view is
    // switched on again.
    InputFeed::TouchMove(0, centre + Vec2{45, 0});
    Step();
    view->SetIsActive(true);
    Step();
    EXPECT_FALSE(Shown()) << "the start of this press has passed";
    InputFeed::TouchUp(0);
    Step();
    InputFeed::TouchDown(0, centre);
    Step();
    InputFeed::TouchMove(0, centre + Vec2{40, 0});
    Step();
    EXPECT_TRUE(Shown()) << "the next press is drawn";
}

}  // namespace
