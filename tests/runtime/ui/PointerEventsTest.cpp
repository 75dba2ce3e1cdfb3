// Pointer events: fed touches become downs, ups, clicks and drags on UI elements in the input
// phase of the next frame.
#include <string>
#include <vector>

#include "UiFixture.h"
#include "platform/Registry.h"

namespace {

// Feeds touches to a host and checks which UI components hear about them, and in what order.
// InputFeed only queues a touch; the events go out when Frame runs the host, so the tests feed,
// run a frame and then compare the log. The recorder components append "Name:event" to this one
// list, which makes the order across elements and against physics visible. The list is static and
// outlives each test, so SetUp has to clear it.
std::vector<std::string>& EventLog() {
    static std::vector<std::string> log;
    return log;
}

// Logs presses and keeps the data of the latest one. After a complete press on the element, last
// holds what the click brought, since the click comes after the up.
class PressRecorder final : public Component,
                            public IPointerDownHandler,
                            public IPointerUpHandler,
                            public IPointerClickHandler {
public:
    static void Describe(TypeBuilder<PressRecorder>&) {}
    void OnPointerDown(PointerEventData& data) override { Record("down", data); }
    void OnPointerUp(PointerEventData& data) override { Record("up", data); }
    void OnPointerClick(PointerEventData& data) override { Record("click", data); }
    // A copy, so a test can look at it after the frame that delivered the event has ended.
    PointerEventData last;

private:
    void Record(const char* what, const PointerEventData& data) {
        EventLog().push_back(GetSceneObject().Name() + ":" + what);
        last = data;
    }
};
REGISTER_COMPONENT(PressRecorder);

// The joystick area's way with drags: it may switch the threshold off when a drag is prepared.
class DragRecorder final : public Component,
                           public IPointerDownHandler,
                           public IPointerUpHandler,
                           public IInitializePotentialDragHandler,
                           public IBeginDragHandler,
                           public IDragHandler,
                           public IEndDragHandler {
public:
    static void Describe(TypeBuilder<DragRecorder>&) {}
    // Set by a test before it presses; it is read when the drag is prepared, ahead of any
    // movement.
    bool switchThresholdOff = false;
    // Taken during the up. The up comes before the end of a drag, so a drag in progress still
    // reads as true here.
    bool draggingAtUp = false;
    Ref<SceneObject> dragTargetAtUp;

    void OnPointerDown(PointerEventData&) override { Log("down"); }
    void OnPointerUp(PointerEventData& data) override {
        Log("up");
        draggingAtUp = data.dragging;
        dragTargetAtUp = data.pointerDrag;
    }
    void OnInitializePotentialDrag(PointerEventData& data) override {
        Log("prepare");
        // The data is passed by reference, so this change reaches the event system and applies to
        // the press being prepared.
        if (switchThresholdOff) data.useDragThreshold = false;
    }
    void OnBeginDrag(PointerEventData&) override { Log("begin"); }
    void OnDrag(PointerEventData&) override { Log("drag"); }
    void OnEndDrag(PointerEventData&) override { Log("end"); }

private:
    void Log(const char* what) { EventLog().push_back(GetSceneObject().Name() + ":" + what); }
};
REGISTER_COMPONENT(DragRecorder);

// Shows where in the frame the pointer events come: before the physics steps.
class PhysicsMarker final : public Component {
public:
    static void Describe(TypeBuilder<PhysicsMarker>&) {}

protected:
    void OnPhysicsStep() override { EventLog().push_back("physics"); }
};
REGISTER_COMPONENT(PhysicsMarker);

class PointerEventsTest : public UiTest {
protected:
    using Log = std::vector<std::string>;

    // The log is cleared first, as it may still hold entries from an earlier test in the same
    // process.
    void SetUp() override {
        EventLog().clear();
        canvas = MakeCanvas();
        a = Recorder("A", {100, 100, 200, 200});
        b = Recorder("B", {400, 100, 200, 200});
    }

    // The image gives the element an area that can be hit, and the recorder on the same object
    // handles the press.
    PressRecorder* Recorder(const char* name, Rect box) {
        return MakeImage(name, canvas->GetTransform(), box)->GetSceneObject().AddComponent<PressRecorder>();
    }

    // At this frame length the physics marker logs exactly one step per call, which the expected
    // logs depend on.
    void Frame() { host.Frame(0.02f); }

    // A spans 100 to 300 on both axes; B spans 400 to 600 across and 100 to 300 up. The third
    // point lies outside both.
    static constexpr Vec2 OnA{150, 150};
    static constexpr Vec2 OnB{450, 150};
    static constexpr Vec2 OnNothing{900, 600};

    Canvas* canvas = nullptr;
    PressRecorder* a = nullptr;
    PressRecorder* b = nullptr;
};

TEST_F(PointerEventsTest, APressOnAnElementComesBeforeThePhysicsStepsOfTheNextFrame) {
    SceneObject::Create("Marker")->AddComponent<PhysicsMarker>();
    InputFeed::TouchDown(0, OnA);
    // Feeding a touch calls no handler by itself; the log stays empty until the frame runs.
    EXPECT_EQ(EventLog(), Log{});
    Frame();
    EXPECT_EQ(EventLog(), (Log{"A:down", "physics"}));
    EXPECT_EQ(a->last.pressed, &a->GetSceneObject());
    EXPECT_EQ(a->last.pressPosition, OnA);

    // An up without a position happens where the finger was last, here still on A, so it counts as
    // a click.
    InputFeed::TouchUp(0);
    Frame();
    EXPECT_EQ(EventLog(), (Log{"A:down", "physics", "A:up", "A:click", "physics"}));
}

// The element that took the down gets the up wherever the finger is released. A click follows only
// if the release is over that element again; having left it in between does not matter. A press
// that began on nothing gives no events, even when released on A.
TEST_F(PointerEventsTest, TheUpGoesToTheElementThatTookTheDown) {
    const struct {
        const char* name;
        std::vector<Vec2> path;  // down at the first point, moved through the others, up at the last
        Log expected;
    } cases[] = {
        {"released on another element", {OnA, OnB}, {"A:down", "A:up"}},
        {"released on nothing", {OnA, OnNothing}, {"A:down", "A:up"}},
        {"back over it before the release", {OnA, OnB, OnA}, {"A:down", "A:up", "A:click"}},
        {"pressed on nothing, released on an element", {OnNothing, OnA}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EventLog().clear();
        // The same finger id serves every case, so each case has to end with its up before the
        // next down.
        InputFeed::TouchDown(3, c.path.front());
        Frame();
        // Starts at 1 because the first point was already used for the down.
        for (size_t i = 1; i < c.path.size(); ++i) {
            InputFeed::TouchMove(3, c.path[i]);
            Frame();
        }
        InputFeed::TouchUp(3);
        Frame();
        EXPECT_EQ(EventLog(), c.expected);
    }
}

TEST_F(PointerEventsTest, ATapWithinOneFrameIsAWholePress) {
    InputFeed::TouchDown(0, OnB);
    InputFeed::TouchUp(0);
    // Down and up wait in the queue together and are handled in the order they were fed, so a tap
    // shorter than a frame is not lost.
    Frame();
    EXPECT_EQ(EventLog(), (Log{"B:down", "B:up", "B:click"}));
}

TEST_F(PointerEventsTest, OnlyTheTopmostElementIsPressed) {
    // The cover has no handler, and the search for one goes up through its parents, not to
    // elements drawn beneath it. A is a sibling, so it hears nothing.
    MakeImage("Cover", canvas->GetTransform(), {100, 100, 50, 50});  // over A, handles nothing
    InputFeed::TouchDown(0, {120, 120});
    InputFeed::TouchUp(0);
    Frame();
    EXPECT_EQ(EventLog(), Log{}) << "a press on the cover never reaches the element below it";
}

TEST_F(PointerEventsTest, APressOnAChildReachesTheNearestHandlerAbove) {
    // The icon sits at (10, 10) inside A, so on screen it covers 110 to 130 and contains (115,
    // 115). The data then tells the two apart: hit is the icon under the finger, pressed is A,
    // which handled the down.
    SceneObject& icon = MakeImage("Icon", a->GetTransform(), {10, 10, 20, 20})->GetSceneObject();
    InputFeed::TouchDown(0, {115, 115});
    InputFeed::TouchUp(0);
    Frame();
    EXPECT_EQ(EventLog(), (Log{"A:down", "A:up", "A:click"}));
    EXPECT_EQ(a->last.hit, &icon);
    EXPECT_EQ(a->last.pressed, &a->GetSceneObject());
}

TEST_F(PointerEventsTest, FingersArePressedIndependently) {
    InputFeed::TouchDown(1, OnA);
    InputFeed::TouchDown(2, OnB);
    Frame();
    // Finger 1 pressed A but lets go over B, so A gets an up without a click. That B is held by
    // finger 2 at that moment changes nothing, and finger 2's own release still clicks B.
    InputFeed::TouchUp(1, OnB);
    Frame();
    InputFeed::TouchUp(2);
    Frame();
    EXPECT_EQ(EventLog(), (Log{"A:down", "B:down", "A:up", "B:up", "B:click"}));
    EXPECT_EQ(b->last.pointerId, 2);
}

TEST_F(PointerEventsTest, AnElementGoneBeforeTheUpHearsNothing) {
    InputFeed::TouchDown(0, OnA);
    InputFeed::TouchDown(1, OnB);
    Frame();
    // Two ways of being gone: A still exists but is inactive, while B is destroyed. Neither may
    // receive an up or a click. The pointer b must not be used after the next line.
    a->GetSceneObject().SetActive(false);
    DestroyImmediate(&b->GetSceneObject());
    InputFeed::TouchUp(0);
    InputFeed::TouchUp(1);
    Frame();
    EXPECT_EQ(EventLog(), (Log{"A:down", "B:down"}));
}

TEST_F(PointerEventsTest, TheDragThresholdDecidesWhenADragBegins) {
    // With the threshold on, a move of 5 is too short and one just past DragThreshold begins a
    // drag. With it off, a move of 1 is enough, but a move of 0 still is not.
    const struct {
        bool thresholdOff;
        float move;
        bool drags;
    } cases[] = {
        {false, 5, false},
        {false, EventSystem::DragThreshold + 2, true},
        {true, 1, true},
        {true, 0, false},  // no movement, no drag
    };
    auto* area = MakeImage("Area", canvas->GetTransform(), {700, 0, 500, 500})
                     ->GetSceneObject()
                     .AddComponent<DragRecorder>();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.thresholdOff ? "threshold off" : "threshold on") + ", moved " +
                     std::to_string(c.move));
        EventLog().clear();
        area->switchThresholdOff = c.thresholdOff;
        InputFeed::TouchDown(0, {800, 100});
        Frame();
        InputFeed::TouchMove(0, {800 + c.move, 100});
        Frame();
        InputFeed::TouchUp(0);
        Frame();
        // One move past the threshold gives both begin and drag in the same frame. The up comes
        // before the end, and without a drag there is no end at all.
        const Log expected =
            c.drags ? Log{"Area:down", "Area:prepare", "Area:begin", "Area:drag", "Area:up", "Area:end"}
                    : Log{"Area:down", "Area:prepare", "Area:up"};
        EXPECT_EQ(EventLog(), expected);
        EXPECT_EQ(area->draggingAtUp, c.drags) << "the up says whether a drag is in progress";
        // The drag target is filled in even when no drag began, so the dragging flag is what tells
        // a handler whether one is running.
        EXPECT_EQ(area->dragTargetAtUp, &area->GetSceneObject()) << "and on which element";
    }
}

TEST_F(PointerEventsTest, TheDragGoesToTheNearestDragHandlerAbove) {
    auto* area = MakeImage("Area", canvas->GetTransform(), {700, 0, 500, 500})
                     ->GetSceneObject()
                     .AddComponent<DragRecorder>();
    MakeImage("Hint", area->GetTransform(), {10, 10, 100, 100});
    InputFeed::TouchDown(0, {720, 20});
    Frame();
    // No separate move is fed. The up carries a position 40 units to the right, and that movement
    // is handled before the release, so begin and drag still come ahead of the up. Hint handles no
    // drags, so its parent Area gets them.
    InputFeed::TouchUp(0, {760, 20});
    Frame();
    EXPECT_EQ(EventLog(),
              (Log{"Area:down", "Area:prepare", "Area:begin", "Area:drag", "Area:up", "Area:end"}));
    EXPECT_EQ(area->dragTargetAtUp, &area->GetSceneObject());
}

TEST_F(PointerEventsTest, AButtonRaisesItsClickToTheListenersItHasThen) {
    SceneObject& object = MakeImage("Button", canvas->GetTransform(), {800, 500, 200, 80})->GetSceneObject();
    auto* button = object.AddComponent<Button>();
    auto* caption =
        MakeBox("Caption", object.GetTransform(), {0, 0, 200, 80})->GetSceneObject().AddComponent<Text>();
    caption->SetRaycastTarget(true);  // a press on the caption still presses the button

    int first = 0, second = 0;
    // The id is what Unsubscribe needs later. The listeners capture the counters by reference, so
    // no click may come after the counters are gone.
    const SubscriptionId firstId = button->Event_OnClick.Subscribe([&] { ++first; });
    button->Event_OnClick.Subscribe([&] { ++second; });
    InputFeed::TouchDown(0, {900, 540});
    InputFeed::TouchUp(0);
    Frame();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);

    button->Event_OnClick.Unsubscribe(firstId);
    // Click() raises the same event as a tap. With the first listener removed, first stays at 1
    // while second goes to 2.
    button->Click();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);

    // Both ways of clicking are tried while the button is not interactable, by code and by tap,
    // and second has to stay at 2 through both.
    button->SetInteractable(false);
    button->Click();
    InputFeed::TouchDown(0, {900, 540});
    InputFeed::TouchUp(0);
    Frame();
    EXPECT_EQ(second, 2) << "a button that is not interactable ignores presses";

    // Made interactable again first, so that being inactive is the one reason left for ignoring
    // the click.
    button->SetInteractable(true);
    object.SetActive(false);
    button->Click();
    EXPECT_EQ(second, 2) << "nor does a hidden one";
}

}  // namespace
