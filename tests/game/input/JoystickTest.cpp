// The floating joystick, driven by touches fed through the real input, the UI hit test and the
// joystick area's checker.
#include <gtest/gtest.h>

#include <cstdio>

#include "game/foundation/GeneralFuncs.h"
#include "game/input/JoystickInputController.h"
#include "game/input/JoystickRaycastChecker.h"
#include "runtime/input/InputFeed.h"
#include "support/GameScene.h"

namespace {

// The values that vary between tests; JoystickScene writes them into the controller's fields.
struct JoystickSetup {
    float deadZone = 0;
    bool infinite = false;
};

// snprintf cuts off whatever does not fit, so a scene text that grows past 319 characters needs a
// larger buffer. The field is spelled _infinitMovement in the scene data and must stay so here.
std::string JoystickScene(const JoystickSetup& s) {
    char joystick[320];
    std::snprintf(joystick, sizeof joystick,
                  "scene: Joystick\nindex: 9\nobjects:\n  - name: Joystick\n    components:\n"
                  "      - type: JoystickInputController\n        _activeAtStart: true\n"
                  "        _normalizedDeadZone: %g\n        _infinitMovement: %s\n",
                  s.deadZone, s.infinite ? "true" : "false");
    return joystick;
}

// A button over the joystick area's lower-left corner (0..200 x 0..100 px).
constexpr const char* Button = R"(      - name: Button
        components:
          - type: RectTransform
            anchorMin: [0, 0]
            anchorMax: [0, 0]
            pivot: [0, 0]
            sizeDelta: [200, 100]
          - type: Image
          - type: Button
)";

// Records every joystick event as a line of text, in the order raised, so one comparison covers
// which events came, their order and their values.
class Joystick : public GameSceneTest {
protected:
    void Setup(const JoystickSetup& s = {}) {
        InputFeed::SetScreenSize(1280, 720);
        Build(JoystickScene(s));
        Build(JoystickAreaYaml(Button));
        // This frame runs before the subscriptions are made, so nothing raised during start-up
        // reaches the log.
        host.Frame(0.02f);
        joystick = JoystickInputController::Instance();
        ASSERT_NE(joystick, nullptr);
        joystick->Event_OnStart.Subscribe([this](Vec2 a) { log.push_back("start " + Text(a)); });
        joystick->Event_OnStart_TouchInfo.Subscribe(
            [this](Vec2 o, Vec2 p) { log.push_back("startInfo " + Text(o) + " " + Text(p)); });
        joystick->Event_OnUpdate.Subscribe([this](Vec2 a) { log.push_back("update " + Text(a)); });
        joystick->Event_OnHold_TouchInfo.Subscribe(
            [this](Vec2 o, Vec2 p) { log.push_back("hold " + Text(o) + " " + Text(p)); });
        joystick->Event_OnFinish.Subscribe([this] { log.push_back("finish"); });
    }
    // Three decimals hide float noise but still show a single step of infinite movement, which is
    // 0.024.
    static std::string Text(Vec2 v) {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "(%.3f,%.3f)", v.x, v.y);
        return buffer;
    }
    // One frame of exactly one physics step; returns the events raised in it.
    std::vector<std::string> Step() {
        // Clearing first drops anything raised between two steps. An event in the result was
        // therefore raised during the frame, not by a call the test made before it.
        log.clear();
        host.Frame(0.02f);
        return log;
    }
    using Events = std::vector<std::string>;

    JoystickInputController* joystick = nullptr;
    std::vector<std::string> log;
    // The middle of the screen, well clear of the button in the lower-left corner.
    const Vec2 origin{640, 360};
};

// The finish comes although no start was ever raised, so a listener must cope with a finish on its
// own.
TEST_F(Joystick, ATapOfOneStepOnlyFinishes) {
    Setup();
    InputFeed::TouchDown(0, origin);
    EXPECT_EQ(Step(), Events{}) << "the first step of a press only records its origin";
    InputFeed::TouchUp(0);
    EXPECT_EQ(Step(), Events{"finish"});
}

// The order within a step is fixed: start, startInfo, update, hold. Later steps of the same press
// raise only the last two.
TEST_F(Joystick, WithNoDeadZoneTheSecondStepStartsEvenWithoutMovement) {
    Setup();
    InputFeed::TouchDown(0, origin);
    Step();
    EXPECT_EQ(Step(), (Events{"start (0.000,0.000)", "startInfo (640.000,360.000) (640.000,360.000)",
                              "update (0.000,0.000)", "hold (640.000,360.000) (640.000,360.000)"}));
    EXPECT_EQ(Step(), (Events{"update (0.000,0.000)", "hold (640.000,360.000) (640.000,360.000)"}));
}

TEST_F(Joystick, TheDeadZoneHoldsBackEveryEventUntilReached) {
    // Deflection is measured against a radius of 50 px: 10 px is 0.2 and stays below 0.3, while 16
    // px is 0.32 and passes. The axis is reported as it is, not rescaled to begin at 0 on the edge
    // of the dead zone.
    Setup({.deadZone = 0.3f});
    InputFeed::TouchDown(0, origin);
    Step();
    InputFeed::TouchMove(0, origin + Vec2(10, 0));
    EXPECT_EQ(Step(), Events{});
    InputFeed::TouchMove(0, origin + Vec2(16, 0));
    const Events events = Step();
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0], "start (0.320,0.000)");
    EXPECT_EQ(events[2], "update (0.320,0.000)");
}

TEST_F(Joystick, AFingerBeyondTheRadiusDragsTheOriginAlong) {
    Setup();
    InputFeed::TouchDown(0, origin);
    Step();
    // 80 px is 30 more than the radius, so the origin follows from 640 to 670 and the deflection
    // stays at 1.
    InputFeed::TouchMove(0, origin + Vec2(80, 0));
    const Events events = Step();
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[2], "update (1.000,0.000)");
    EXPECT_EQ(events[3], "hold (670.000,360.000) (720.000,360.000)") << "the origin moved 30 px right";
}

TEST_F(Joystick, ALiftFinishesAndTheNextPressTakesANewOriginAndStartsAgain) {
    Setup();
    InputFeed::TouchDown(0, origin);
    Step();
    Step();
    InputFeed::TouchUp(0);
    EXPECT_EQ(Step(), Events{"finish"});
    // The new press again spends its first step on recording the origin, so its start events come
    // one step later, with the new position.
    InputFeed::TouchDown(0, {100, 600});
    EXPECT_EQ(Step(), Events{});
    const Events events = Step();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events[1], "startInfo (100.000,600.000) (100.000,600.000)");
}

TEST_F(Joystick, WithInfiniteMovementALiftedStickKeepsGrowingToFullDeflection) {
    Setup({.infinite = true});
    InputFeed::TouchDown(0, origin);
    Step();
    InputFeed::TouchMove(0, origin + Vec2(25, 0));  // axis 0.5
    Step();
    InputFeed::TouchUp(0);
    // Each step adds 0.02 s x 60 px/s = 1.2 px, or 0.024 of full deflection.
    EXPECT_EQ(Step(), (Events{"update (0.524,0.000)", "hold (640.000,360.000) (666.200,360.000)"}));
    // From 0.524, at 0.024 a step, full deflection takes 20 more steps; 25 leaves a margin.
    for (int i = 0; i < 25; ++i) Step();
    EXPECT_EQ(Step()[0], "update (1.000,0.000)");
    EXPECT_EQ(Step()[0], "update (1.000,0.000)") << "and stays there, never finishing";
    InputFeed::TouchDown(0, {300, 300});
    EXPECT_EQ(Step(), (Events{"update (0.000,0.000)", "hold (300.000,300.000) (300.000,300.000)"}))
        << "a finger down again is the new origin, without new start events";
}

// A stick lifted at its origin has no direction to grow in, so it stays at 0 and inside the dead
// zone. No start has been raised by then, which is why the next press does raise one at 10 / 50 =
// 0.2, unlike the new press in the test above.
TEST_F(Joystick, InfiniteMovementLiftedAtTheOriginStaysStillBehindADeadZone) {
    Setup({.deadZone = 0.1f, .infinite = true});
    InputFeed::TouchDown(0, origin);
    Step();
    Step();
    InputFeed::TouchUp(0);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Step(), Events{});
    InputFeed::TouchDown(0, {200, 200});
    EXPECT_EQ(Step(), Events{});
    InputFeed::TouchMove(0, {210, 200});
    EXPECT_EQ(Step()[0], "start (0.200,0.000)");
}

TEST_F(Joystick, SwitchedOffWhileHeldItFinishesOnceAndIgnoresThatPressWhenBackOn) {
    Setup();
    InputFeed::TouchDown(0, origin);
    Step();
    Step();
    // The finish shows up in the following step's log, so it is raised by that step and not inside
    // SetIsActive, whose events Step would have cleared.
    joystick->SetIsActive(false);
    EXPECT_EQ(Step(), Events{"finish"});
    InputFeed::TouchMove(0, origin + Vec2(30, 0));
    EXPECT_EQ(Step(), Events{});
    joystick->SetIsActive(true);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Step(), Events{}) << "the press held across the switch is ignored";
    // The ignored press has to end, and a step has to see it end, before a new touch counts as a
    // new press.
    InputFeed::TouchUp(0);
    Step();
    InputFeed::TouchDown(0, origin);
    Step();
    EXPECT_EQ(Step().size(), 4u) << "a new press works";
}

// Where a press begins decides for its whole length: sliding off the button onto the joystick area
// does not hand it over.
TEST_F(Joystick, APressThatBeginsOnAButtonNeverMovesTheStick) {
    Setup();
    InputFeed::TouchDown(0, {50, 50});
    for (int i = 0; i < 2; ++i) EXPECT_EQ(Step(), Events{});
    InputFeed::TouchMove(0, origin);  // slides onto the joystick area
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Step(), Events{});
    EXPECT_FALSE(Find<JoystickRaycastChecker>("JoystickArea")->IsOn());
}

TEST_F(Joystick, OnADesktopHostTheMouseStandsInAndTheCheckerAloneDecides) {
    Setup();
    GeneralFuncs::SetEditorOrWindowsForTests(true);
    InputFeed::TouchDown(0, origin);
    Step();
    // 25 px towards larger y gives +0.5, so the vertical axis keeps the sign of the touch
    // coordinates.
    InputFeed::TouchMove(0, origin + Vec2(0, 25));
    const Events events = Step();
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[2], "update (0.000,0.500)");
}

// The radius must be above 0, so 0.001 loads and 0 does not; the dead zone accepts both of its
// ends, 0 and 1. The values are kept as text because the error message is expected to repeat them
// exactly as written.
TEST(JoystickData, TheLoaderRefusesARadiusOfZeroOrLessAndADeadZoneOutsideZeroToOne) {
    const struct {
        const char* field;
        const char* value;
        bool loads;
    } cases[] = {
        {"_touchMaxRadius", "0", false},       {"_touchMaxRadius", "-3", false},
        {"_touchMaxRadius", "0.001", true},    {"_normalizedDeadZone", "-0.1", false},
        {"_normalizedDeadZone", "1.5", false}, {"_normalizedDeadZone", "0", true},
        {"_normalizedDeadZone", "1", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.field) + ": " + c.value);
        // A new host for each case, so that the search at the end cannot find a controller from an
        // earlier one.
        Host host{HostOptions::Headless()};
        DataLoader loader{BR_DATA_DIR};
        const std::string yaml = std::string("scene: Joystick\nindex: 9\nobjects:\n  - name: Joystick\n") +
                                 "    components:\n      - type: JoystickInputController\n        " +
                                 c.field + ": " + c.value + "\n";
        std::vector<LoadError> errors;
        EXPECT_EQ(loader.BuildSceneFromText(yaml, "test.yaml", *host.World().DefaultScene(), errors), c.loads)
            << ListErrors(errors);
        if (c.loads) continue;
        const std::string listed = ListErrors(errors);
        EXPECT_NE(listed.find(std::string("[JoystickInputController.") + c.field + "]: value " + c.value +
                              " is out of range"),
                  std::string::npos)
            << listed;
        EXPECT_EQ(FindObjectOfType<JoystickInputController>(true), nullptr) << "nothing is half-loaded";
    }
}

}  // namespace
