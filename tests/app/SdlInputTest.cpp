// SDL's events, as the window delivers them, become the game's touches and keys.
#include <gtest/gtest.h>

#include "app/SdlInput.h"
#include "game/input/JoystickInputController.h"
#include "platform/Input.h"
#include "platform/UI.h"
#include "platform/World.h"
#include "runtime/core/Host.h"
#include "support/GameScene.h"
#include "support/SceneTexts.h"
#include "support/SdlEvents.h"

namespace {

// A full-screen joystick area, as every level has, so the virtual finger has somewhere to go.
class SdlInputTest : public GameSceneTest {
protected:
    // The extra UI is read while the scene is built, so a derived fixture must fill moreUi before
    // it calls this.
    void SetUp() override { Build(JoystickAreaYaml(moreUi)); }

    SDL_Event Mouse(Uint32 type, int x, int y) { return MouseEvent(type, x, y); }
    // One frame as the window runs it: the events, the virtual finger, then the host.
    void Frame(std::initializer_list<SDL_Event> events = {}, float frameTime = 0.02f) {
        // Events go in first, so a press is known when the virtual finger is worked out. The step
        // count is taken before the host's frame and therefore covers earlier frames only, and the
        // host then sees the touches of this same frame.
        for (const SDL_Event& e : events) input.Handle(e);
        input.BeginFrame(host.PhysicsStepCount());
        host.Frame(frameTime);
    }
    // This is the touch at index 0, which need not be the one with finger id 0.
    Vec2 Touch0() const { return Input::GetTouch(0).position; }

    std::string moreUi;
    // The expected positions follow from this size: the centre is (640, 360), and the window's row
    // 0 is y 719 in the game.
    SdlInput input{1280, 720};
};

// A button over the screen's centre, as the result and tutorial screens have.
constexpr const char* CentreButton = R"(      - name: Next
        components:
          - type: RectTransform
            sizeDelta: [300, 120]
          - type: Image
          - type: Button
)";

class SdlInputOverAButton : public SdlInputTest {
protected:
    void SetUp() override {
        // Set before the base SetUp, which builds the scene from it.
        moreUi = CentreButton;
        SdlInputTest::SetUp();
    }
};

class SdlInputUnderAFullPanel : public SdlInputTest {
protected:
    void SetUp() override {
        // Anchors at opposite corners with a zero sizeDelta stretch the panel over the whole area.
        // It is half transparent, yet it still counts as covering the joystick area.
        moreUi = R"(      - name: Panel
        components:
          - type: RectTransform
            anchorMin: [0, 0]
            anchorMax: [1, 1]
            sizeDelta: [0, 0]
          - type: Image
            color: [0, 0, 0, 0.5]
)";
        SdlInputTest::SetUp();
    }
};

// SDL counts rows from the top and the game from the bottom, so row 700 becomes 719 - 700 = 19 and
// row 0 becomes 719.
TEST_F(SdlInputTest, TheLeftButtonIsTouchZeroWithYCountedFromTheBottom) {
    Frame({Mouse(SDL_MOUSEBUTTONDOWN, 100, 700)});
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Touch0(), Vec2(100, 19));
    Frame({Mouse(SDL_MOUSEMOTION, 200, 0)});
    EXPECT_EQ(Touch0(), Vec2(200, 719));
    Frame({Mouse(SDL_MOUSEBUTTONUP, 200, 0)});
    // The count is checked only after one more frame, not in the frame that carries the release.
    Frame();
    EXPECT_EQ(Input::TouchCount(), 0);
}

TEST_F(SdlInputTest, TouchesSynthesisedAsMouseEventsAreNotCountedTwice) {
    SDL_Event fake = Mouse(SDL_MOUSEBUTTONDOWN, 10, 10);
    // SDL puts this id on mouse events it makes up from a touch. The real finger comes in the same
    // frame, so counting both would give two touches.
    fake.button.which = SDL_TOUCH_MOUSEID;
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.fingerId = 4;
    // SDL gives finger positions as fractions of the window: 0.5 * 1280 = 640, and 0.25 * 720 =
    // 180 from the top, which is 719 - 180 = 539 from the bottom.
    finger.tfinger.x = 0.5f;
    finger.tfinger.y = 0.25f;
    Frame({finger, fake});
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_NE(Input::GetTouch(0).fingerId, 0) << "a real finger keeps its own id";
    EXPECT_EQ(Input::GetTouch(0).position, Vec2(640, 539));
}

TEST_F(SdlInputTest, AMovementKeyPressesAtTheCentreThenLeansOutFromTheNextFrame) {
    // Letters and arrows are mixed so that each direction is met once and both sets of keys are
    // used. Up is positive y.
    const struct {
        SDL_Scancode key;
        Vec2 lean;
    } rows[] = {{SDL_SCANCODE_D, {1, 0}},
                {SDL_SCANCODE_LEFT, {-1, 0}},
                {SDL_SCANCODE_W, {0, 1}},
                {SDL_SCANCODE_DOWN, {0, -1}}};
    for (const auto& r : rows) {
        Frame({KeyEvent(r.key, true)});
        ASSERT_EQ(Input::TouchCount(), 1);
        EXPECT_EQ(Touch0(), Vec2(640, 360)) << "the joystick takes this first point as its origin";
        Frame();
        EXPECT_EQ(Touch0(), Vec2(640, 360) + r.lean * SdlInput::StickReach);
        // The release and the frame after it leave no touch behind. Otherwise the next key would
        // move a finger already down instead of pressing at the centre.
        Frame({KeyEvent(r.key, false)});
        Frame();
        EXPECT_EQ(Input::TouchCount(), 0);
    }
}

TEST_F(SdlInputTest, TwoKeysLeanDiagonallyAndTheMouseWinsOverThem) {
    Frame({KeyEvent(SDL_SCANCODE_D, true), KeyEvent(SDL_SCANCODE_W, true)});
    Frame();
    // Dividing by the reach gives the direction alone. Two keys give (1, 1) scaled to length 1, so
    // each part is 1/√2, about 0.7071, and a diagonal reaches no further than a single key.
    const Vec2 lean = (Touch0() - Vec2(640, 360)) / SdlInput::StickReach;
    EXPECT_NEAR(lean.x, 0.7071f, 1e-3);
    EXPECT_NEAR(lean.y, 0.7071f, 1e-3);
    // The mouse goes down while the keys still hold the virtual finger, and the first touch stays
    // where it leaned.
    Frame({Mouse(SDL_MOUSEBUTTONDOWN, 10, 10)});
    EXPECT_EQ(Touch0(), lean * SdlInput::StickReach + Vec2(640, 360)) << "the finger is already down";
}

TEST_F(SdlInputTest, TheGamepadStickLeansByItsDeflectionPastADeadZone) {
    SDL_Event x{};
    x.type = SDL_CONTROLLERAXISMOTION;
    x.caxis.axis = SDL_CONTROLLER_AXIS_LEFTX;
    // The axis runs to 32767, so 16384 is about half. The finger leans half the reach, and the 0.1
    // allows for the small remainder.
    x.caxis.value = 16384;
    SDL_Event y = x;
    y.caxis.axis = SDL_CONTROLLER_AXIS_LEFTY;
    y.caxis.value = 0;
    Frame({x, y});
    Frame();
    EXPECT_NEAR(Touch0().x - 640, 0.5f * SdlInput::StickReach, 0.1f);
    x.caxis.value = 3000;  // inside the dead zone: the finger lifts
    // Only the x axis is sent again, because the y axis keeps the 0 it was last given.
    Frame({x});
    Frame();
    EXPECT_EQ(Input::TouchCount(), 0);
}

TEST_F(SdlInputTest, KeysGoDownForOneFrameAndRepeatsAreIgnored) {
    SDL_Event repeat = KeyEvent(SDL_SCANCODE_F12, true);
    // SDL sets this on the presses it repeats while a key is held. Such an event must not count as
    // a new press, but the key still reads as held.
    repeat.key.repeat = 1;
    Frame({KeyEvent(SDL_SCANCODE_F12, true)});
    EXPECT_TRUE(Input::GetKeyDown(Key::F12));
    Frame({repeat});
    EXPECT_FALSE(Input::GetKeyDown(Key::F12));
    EXPECT_TRUE(Input::GetKey(Key::F12));
    // The rows take the ends of the letter and digit ranges. Zero matters by itself, since SDL
    // places its scancode after 9 and not before 1. A key the game has no name for gives None.
    const struct {
        SDL_Scancode code;
        Key key;
    } names[] = {{SDL_SCANCODE_A, Key::A},           {SDL_SCANCODE_Z, Key::Z},
                 {SDL_SCANCODE_0, Key::Alpha0},      {SDL_SCANCODE_9, Key::Alpha9},
                 {SDL_SCANCODE_ESCAPE, Key::Escape}, {SDL_SCANCODE_F1, Key::F1},
                 {SDL_SCANCODE_CAPSLOCK, Key::None}};
    for (const auto& n : names) EXPECT_EQ(KeyFromScancode(n.code), n.key) << SDL_GetScancodeName(n.code);
}

TEST_F(SdlInputTest, QuitAndResizeAreHeard) {
    SDL_Event resize{};
    resize.type = SDL_WINDOWEVENT;
    resize.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    resize.window.data1 = 800;
    resize.window.data2 = 600;
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // The resize comes before the click in the same frame, so the click is already turned round
    // with the new height: 599 - 0 = 599, where the old height would give 719.
    Frame({resize, Mouse(SDL_MOUSEBUTTONDOWN, 0, 0), quit});
    EXPECT_EQ(Touch0(), Vec2(0, 599));
    EXPECT_TRUE(input.QuitRequested());
}

}  // namespace

namespace {

// The button covers the centre, where the finger would normally go down, so another starting point
// has to be found. The first raycast hit there must be the joystick area, and there must be room
// for the lean.
TEST_F(SdlInputOverAButton, TheVirtualFingerGoesDownBesideTheButtonOnTheJoystickAreaAndNeverClicksIt) {
    int clicks = 0;
    FindObjectOfType<Button>()->Event_OnClick.Subscribe([&] { ++clicks; });
    Frame({KeyEvent(SDL_SCANCODE_D, true)});
    ASSERT_EQ(Input::TouchCount(), 1);
    const Vec2 origin = Touch0();
    std::vector<RaycastResult> hits;
    EventSystem::RaycastAll(origin, hits);
    ASSERT_FALSE(hits.empty());
    EXPECT_EQ(hits.front().object->Name(), "JoystickArea") << "at " << origin.x << ", " << origin.y;
    EXPECT_GE(origin.y - SdlInput::StickReach, 0.0f) << "room to lean out below";
    Frame();
    EXPECT_EQ(Touch0(), origin + Vec2(1, 0) * SdlInput::StickReach);
    // The key is released and one more frame run before the clicks are compared, so a click raised
    // as the finger lifts would be counted too.
    Frame({KeyEvent(SDL_SCANCODE_D, false)});
    Frame();
    EXPECT_EQ(clicks, 0);
}

TEST_F(SdlInputUnderAFullPanel, WhereNothingOfTheJoystickAreaShowsTheFingerStaysUp) {
    // Three frames with the key down, so that a finger going down late would be seen as well.
    for (int i = 0; i < 3; ++i) Frame({KeyEvent(SDL_SCANCODE_W, true)});
    EXPECT_EQ(Input::TouchCount(), 0);
}

TEST_F(SdlInputTest, EnterSpaceAndTheGamepadsAAskForTheShownButton) {
    SDL_Event a{};
    a.type = SDL_CONTROLLERBUTTONDOWN;
    a.cbutton.button = SDL_CONTROLLER_BUTTON_A;
    SDL_Event b = a;
    b.cbutton.button = SDL_CONTROLLER_BUTTON_B;
    const struct {
        SDL_Event event;
        bool confirms;
    } rows[] = {{KeyEvent(SDL_SCANCODE_RETURN, true), true},
                {KeyEvent(SDL_SCANCODE_SPACE, true), true},
                {KeyEvent(SDL_SCANCODE_KP_ENTER, true), true},
                {a, true},
                {b, false},
                {KeyEvent(SDL_SCANCODE_RETURN, false), false},
                {KeyEvent(SDL_SCANCODE_E, true), false}};
    // The request is set as the event is handled, so no frame is needed. Taking it clears it, and
    // the second call also shows that nothing is left over for the next row.
    for (const auto& r : rows) {
        input.Handle(r.event);
        EXPECT_EQ(input.TakeConfirm(), r.confirms) << r.event.type;
        EXPECT_FALSE(input.TakeConfirm()) << "taken once";
    }
}

}  // namespace

namespace {

// The level's joystick and player over a full-screen joystick area: what a key press does to the
// stick, frame by frame, at the frame rates a window runs at.
class SdlInputSteering : public SdlInputTest {
protected:
    // The subscription comes last, because the joystick's instance exists only once the scene is
    // built.
    void SetUp() override {
        Build(ArenaYaml());
        SdlInputTest::SetUp();
        JoystickInputController::Instance()->Event_OnUpdate.Subscribe(
            [this](Vec2 axis) { axes.push_back(axis); });
    }
    // One entry for each update the joystick raises, cleared before each press so that a row sees
    // only its own.
    std::vector<Vec2> axes;
};

// Frames of `frameTime` with a physics step of 0.02 s; `lead` frames before the press set the
// step's phase, so some presses land in a frame that runs no physics step.
struct KeyPress {
    float frameTime;
    int lead;
    int held;  // frames the key stays down
};

// A press can fall in a frame without a physics step, and a tap can end before a step comes. The
// rows cover both at several frame rates, and each must still push the stick fully right at least
// once.
TEST_F(SdlInputSteering, EveryKeyPressSteersWhetherOrNotItsFrameRunsAPhysicsStep) {
    std::vector<KeyPress> presses;
    // Six frames of 1/60 s last as long as five steps of 0.02 s, so six leads go once through the
    // phases. At 1/144 s a step takes a little under three frames, so three leads are enough.
    for (int lead = 0; lead < 6; ++lead) presses.push_back({1.0f / 60.0f, lead, 12});
    for (int lead = 0; lead < 3; ++lead) presses.push_back({1.0f / 144.0f, lead, 20});
    presses.push_back({1.0f / 30.0f, 0, 4});
    presses.push_back({0.02f, 0, 4});
    presses.push_back({0.1f, 0, 2});
    for (int lead = 0; lead < 3; ++lead) presses.push_back({1.0f / 144.0f, lead, 1});  // a tap
    presses.push_back({1.0f / 60.0f, 5, 1});
    bool pressFrameWithStep = false, pressFrameWithout = false;
    for (const KeyPress& p : presses) {
        const std::string label = "frame " + std::to_string(p.frameTime) + " s, lead " +
                                  std::to_string(p.lead) + ", held " + std::to_string(p.held);
        for (int i = 0; i < p.lead; ++i) Frame({}, p.frameTime);
        axes.clear();
        // Taken just before the press frame, so a higher count after it means that this frame ran
        // a step.
        const uint64_t before = host.PhysicsStepCount();
        Frame({KeyEvent(SDL_SCANCODE_D, true)}, p.frameTime);
        (host.PhysicsStepCount() > before ? pressFrameWithStep : pressFrameWithout) = true;
        // Starts at 1 because the press frame is itself one of the held frames. With held at 1 the
        // release follows in the very next frame.
        for (int i = 1; i < p.held; ++i) Frame({}, p.frameTime);
        Frame({KeyEvent(SDL_SCANCODE_D, false)}, p.frameTime);
        // The finger may stay down for some frames after the key so that a short tap is still
        // felt. The limit of 20 keeps a finger that never lifts from hanging the test.
        for (int i = 0; i < 20 && Input::TouchCount() > 0; ++i) Frame({}, p.frameTime);
        EXPECT_EQ(Input::TouchCount(), 0) << label << ": the finger lifts after the key";
        const bool steered = std::any_of(axes.begin(), axes.end(), [](Vec2 a) { return a.x > 0.99f; });
        EXPECT_TRUE(steered) << label << ": the stick never pushed right";
        Frame({}, 0.1f);  // the joystick ends the press before the next row
    }
    // Guards the table itself: if changed times or leads left out one kind of frame, the rows
    // could pass without testing it.
    EXPECT_TRUE(pressFrameWithStep && pressFrameWithout) << "both kinds of press frame were met";
}

}  // namespace
