// The window's own controls: keys on a result screen press its button and never steer, Esc
// pauses the clock without a jump on resume, and a resize keeps the UI inside the window.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "WindowFixture.h"
#include "game/input/JoystickInputController.h"
#include "platform/Screen.h"
#include "platform/UI.h"
#include "platform/World.h"
#include "support/SceneTexts.h"
#include "support/TempDir.h"

namespace {

// A result screen over the joystick area: a dark panel over everything, its button in the middle.
constexpr const char* ResultScreen = R"(      - name: Result
        components:
          - type: RectTransform
            anchorMin: [0, 0]
            anchorMax: [1, 1]
            sizeDelta: [0, 0]
          - type: Image
            color: [0.1, 0.05, 0.2, 0.7]
        children:
          - name: Next
            components:
              - type: RectTransform
                sizeDelta: [320, 110]
              - type: Image
                color: [0.3, 0.8, 0.3, 1]
              - type: Button
            children:
              - name: Caption
                components:
                  - type: RectTransform
                    anchorMin: [0, 0]
                    anchorMax: [1, 1]
                    sizeDelta: [0, 0]
                  - type: Text
                    text: Next
                    fontSize: 48
                    bold: true
)";

// The two-space indent makes this a further entry in the scene's object list, so it can follow
// whatever text JoystickAreaYaml returns, with or without a result screen in it.
constexpr const char* Joystick = R"(  - name: Joystick
    components:
      - type: JoystickInputController
        _activeAtStart: true
)";

// Keys go in as SDL events and come out as counted callbacks. GoogleTest makes a new fixture
// object for each test, so both counters start at zero, and a test that skips BuildResultScreen
// leaves them there.
class WindowControls : public WindowTest {
protected:
    void BuildResultScreen() {
        // The scene has to be built before the two subscriptions, which look up the joystick and
        // the button among its live objects. The joystick's Vec2 is dropped: a test asks only
        // whether steering was reported, not which way.
        Build(JoystickAreaYaml(ResultScreen) + Joystick);
        JoystickInputController::Instance()->Event_OnUpdate.Subscribe([this](Vec2) { ++steps; });
        FindObjectOfType<Button>()->Event_OnClick.Subscribe([this] { ++clicks; });
    }
    // Key only queues an event, so each half of the tap needs a frame of its own to be handled.
    // The press and the release then fall in different frames, as with a real key, and the release
    // is already dealt with when the next tap begins.
    void Tap(SDL_Scancode code) {
        Key(code, true);
        Frames(1);
        Key(code, false);
        Frames(1);
    }
    int steps = 0;
    int clicks = 0;
};

TEST_F(WindowControls, KeysOnAResultScreenPressItsButtonAndNeverSteer) {
    BuildResultScreen();
    Open();
    Frames(3);
    Tap(SDL_SCANCODE_RETURN);
    EXPECT_EQ(clicks, 1);
    Tap(SDL_SCANCODE_SPACE);
    EXPECT_EQ(clicks, 2);
    // Held for 20 frames rather than tapped, so that steering has many chances to show up before
    // its absence is taken as proof.
    Key(SDL_SCANCODE_D, true);
    Frames(20);
    Key(SDL_SCANCODE_D, false);
    Frames(2);
    EXPECT_EQ(steps, 0) << "the panel covers the joystick area";
    EXPECT_EQ(clicks, 2) << "a movement key presses nothing";

    // Without the screen the same key steers, and Enter has no button to press.
    FindObjectOfType<Button>()->GetSceneObject().GetTransform().Parent()->GetSceneObject().SetActive(false);
    // The same key for the same 20 frames as above, with the panel's object switched off as the
    // one difference. This is the control for the zero before it: it shows that the key can steer
    // at all.
    Key(SDL_SCANCODE_D, true);
    Frames(20);
    Key(SDL_SCANCODE_D, false);
    Tap(SDL_SCANCODE_RETURN);
    // Asks for more than half of the 20 held frames, not for an exact count, so a frame or two
    // without a step at either end does no harm. The clicks stay at the 2 from the first part.
    EXPECT_GT(steps, 10);
    EXPECT_EQ(clicks, 2);
}

TEST_F(WindowControls, EscPausesTheClockAndResumesWithoutAJump) {
    Build(JoystickAreaYaml() + Joystick);
    Open();
    Frames(3);
    // Both readings are taken after the opening frames and before Esc is queued, so they are the
    // values the clock and the frame count must still have after the pause.
    const double before = host.Now();
    const uint64_t framesBefore = host.FrameCount();
    Key(SDL_SCANCODE_ESCAPE, true);
    window->Frame();
    // The release is only queued here and is handled by the first frame of the loop below, while
    // the window is paused. The later press is then a fresh one and not a repeat of a key still
    // down.
    Key(SDL_SCANCODE_ESCAPE, false);
    ASSERT_TRUE(window->Paused());
    for (int i = 0; i < 3; ++i) {
        // Real time has to pass here, at least 300 ms over the loop, or there would be nothing for
        // the clock to catch up on at resume.
        SDL_Delay(100);
        window->Frame();
    }
    // Compared exactly, although these are doubles: a paused clock is not advanced at all, so
    // there is no rounding to allow for.
    EXPECT_EQ(host.Now(), before) << "no time passes while paused";
    EXPECT_EQ(host.FrameCount(), framesBefore);
    const FrameCapture paused = window->Capture();
    Keep(paused, "paused");
    const auto bright = [](FrameCapture::Pixel p) { return p.r > 230 && p.g > 230 && p.b > 230; };
    // The rectangle is 480 x 160 pixels around 640, 360, the middle of the default 1280 x 720
    // window.
    EXPECT_GT(Count(paused, 400, 280, 880, 440, bright), 500) << "PAUSED is written across the middle";

    Key(SDL_SCANCODE_ESCAPE, true);
    window->Frame();
    EXPECT_FALSE(window->Paused());
    EXPECT_GT(host.Now(), before);
    // The bound lies under one 60 Hz frame of about 0.0167 s and far under the 0.3 s slept, so
    // making up even a small part of the pause would fail. The check above still wants the clock
    // to have moved.
    EXPECT_LT(host.Now() - before, 0.01) << "the pause is not made up for on resume";
}

TEST_F(WindowControls, F12SavesTheFrameAsAPngInTheScreenshotFolder) {
    Build(JoystickAreaYaml(ResultScreen));
    TempDir shots;
    Open(1280, 720, shots.Path());
    Frames(2);
    Key(SDL_SCANCODE_F12, true);
    Frames(1);
    Key(SDL_SCANCODE_F12, false);
    // One press must leave one file. The folder is a temporary one made for this test, so whatever
    // is found in it came from this window.
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(shots.Path())) files.push_back(entry.path());
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].extension(), ".png");
    EXPECT_GT(std::filesystem::file_size(files[0]), 1000u);

    // The screen says where the picture went, along its bottom, for a few seconds.
    EXPECT_NE(window->Notice().find(files[0].string()), std::string::npos) << window->Notice();
    const auto white = [](FrameCapture::Pixel p) { return p.r > 235 && p.g > 235 && p.b > 235; };
    // Looks at the lowest 40 rows over the full width. The result screen's own white caption sits
    // on the button in the middle, so white down here can only be the notice.
    const auto bottomText = [&](const FrameCapture& frame) {
        return Count(frame, 0, frame.height - 40, frame.width, frame.height, white);
    };
    const FrameCapture told = window->Capture();
    Keep(told, "screenshot-notice");
    EXPECT_GT(bottomText(told), 300) << "the notice's letters";
    EXPECT_EQ(bottomText(window->Capture(false)), 0) << "a screenshot shows the game alone";
    // One frame as long as the notice's whole life takes the place of the hundreds of short ones
    // it would otherwise need to run out.
    Frames(1, GameWindow::NoticeTime);
    EXPECT_TRUE(window->Notice().empty());
    EXPECT_EQ(bottomText(window->Capture()), 0) << "the notice is gone";
}

// A HUD anchored to the corners and the middle, as the level's is.
constexpr const char* Hud = R"(      - name: Clock
        components:
          - type: RectTransform
            anchorMin: [0.5, 1]
            anchorMax: [0.5, 1]
            pivot: [0.5, 1]
            anchoredPosition: [0, -10]
            sizeDelta: [200, 70]
          - type: Text
            text: "00:30"
            fontSize: 56
            bold: true
      - name: Ranking
        components:
          - type: RectTransform
            anchorMin: [0, 1]
            anchorMax: [0, 1]
            pivot: [0, 1]
            anchoredPosition: [10, -10]
            sizeDelta: [300, 50]
          - type: Image
            color: [0.2, 0.5, 0.9, 1]
      - name: Banner
        components:
          - type: RectTransform
            anchorMin: [0, 0.5]
            anchorMax: [1, 0.5]
            sizeDelta: [-40, 200]
          - type: Text
            text: "Don't run into\nbigger enemies"
            fontSize: 90
            bold: true
      - name: Corner
        components:
          - type: RectTransform
            anchorMin: [1, 0]
            anchorMax: [1, 0]
            pivot: [1, 0]
            anchoredPosition: [-10, 10]
            sizeDelta: [120, 120]
          - type: Image
            color: [1, 0.8, 0.1, 1]
)";

TEST_F(WindowControls, AResizeToATallPhoneKeepsTheUiInsideTheWindow) {
    Build(JoystickAreaYaml(Hud));
    Open();
    Frames(2);
    // The window opens at 1280 x 720, so each entry is a real change: to a narrow shape, back to
    // the wide one, then to a tall one with more pixels. One window goes through all three, so
    // layout left over from the size before would show.
    const struct { int width, height; } sizes[] = {{405, 720}, {1280, 720}, {720, 1280}};
    for (const auto& size : sizes) {
        window->SetSize(size.width, size.height);
        Frames(3);
        ASSERT_EQ(window->Width(), size.width);
        ASSERT_EQ(Screen::Width(), size.width);
        ASSERT_EQ(Screen::Height(), size.height);
        // Covers the images as well as the texts. The half pixel of slack on each side allows for
        // rounding in the scaled float rectangles.
        for (const Graphic* g : FindObjectsOfType<Graphic>()) {
            const Rect r = g->GetRectTransform()->ScreenRect();
            const std::string what = g->GetSceneObject().Name() + " at " + std::to_string(size.width);
            EXPECT_GE(r.x, -0.5f) << what;
            EXPECT_GE(r.y, -0.5f) << what;
            EXPECT_LE(r.x + r.width, static_cast<float>(size.width) + 0.5f) << what;
            EXPECT_LE(r.y + r.height, static_cast<float>(size.height) + 0.5f) << what;
        }
        const FrameCapture frame = window->Capture();
        Keep(frame, "resized" + std::to_string(size.width));
        ASSERT_EQ(frame.width, size.width);
        // The banner's two lines are wider than a phone at their size: shrunk, they stay whole, so
        // no text pixel touches the window's left or right edge.
        const auto white = [](FrameCapture::Pixel p) { return p.r > 240 && p.g > 240 && p.b > 240; };
        // A band of 240 rows around the middle, a little more than the banner's 200 units of
        // height. At 405 x 720 it is rows 240 to 480, clear of the HUD's parts at the top and
        // bottom.
        const int midTop = size.height / 2 - 120, midBottom = size.height / 2 + 120;
        EXPECT_GT(Count(frame, 0, midTop, size.width, midBottom, white), 200);
        // Only the two outermost columns on each side are read. Letters cut off by the window's
        // edge would leave white there, while the count above makes sure that the text was drawn
        // in the first place.
        EXPECT_EQ(Count(frame, 0, midTop, 2, midBottom, white), 0);
        EXPECT_EQ(Count(frame, size.width - 2, midTop, size.width, midBottom, white), 0);
    }
}

}  // namespace
