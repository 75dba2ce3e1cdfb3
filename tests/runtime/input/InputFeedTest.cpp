// The input feed: what is fed between frames is what the game reads during the next frame.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/Input.h"
#include "platform/Registry.h"
#include "platform/SceneObject.h"
#include "platform/Screen.h"
#include "runtime/core/Host.h"
#include "runtime/data/DataLoader.h"
#include "runtime/input/InputFeed.h"
#include "runtime/log/LogCapture.h"
#include "support/TempDir.h"

namespace {

// One physics step's copy of the input. The values are taken while the frame runs, so a test can
// check them after Frame has returned.
struct Seen {
    int touchCount = 0;
    Touch first;
    Vec2 mouse;
    bool spaceDown = false;
};

// Reads the input in every physics step, where the joystick reads it.
class InputWatcher final : public Component {
public:
    static void Describe(TypeBuilder<InputWatcher>&) {}
    std::vector<Seen> steps;

protected:
    // Appends one entry for each physics step, so a 0.06 s frame leaves three entries and a 0.02 s
    // frame leaves one.
    void OnPhysicsStep() override {
        steps.push_back(
            {Input::TouchCount(), Input::GetTouch(0), Input::MousePosition(), Input::GetKeyDown(Key::Space)});
    }
};
REGISTER_COMPONENT(InputWatcher);

// Feeds a touch from its own frame step, as the autoplay bot does between its decisions.
class FeedingWatcher final : public Component {
public:
    static void Describe(TypeBuilder<FeedingWatcher>&) {}
    std::vector<int> countsAfterFrame;

protected:
    void OnFrame() override {
        // The list is empty only until the first OnAfterFrame, so the touch is fed once, in the
        // first frame. Nothing lifts finger 9 afterwards.
        if (countsAfterFrame.empty()) InputFeed::TouchDown(9, {1, 2});
    }
    // Runs after OnFrame in the same frame, so the first entry shows whether a touch fed moments
    // earlier has leaked into the current frame.
    void OnAfterFrame() override { countsAfterFrame.push_back(Input::TouchCount()); }
};
REGISTER_COMPONENT(FeedingWatcher);

// A key named in data, as the desktop bindings are.
class KeyBinding final : public Component {
public:
    // Registers the field under the name used in the scene text, which lets the loader turn a word
    // such as Escape into a Key.
    static void Describe(TypeBuilder<KeyBinding>& type) { type.Field("key", &KeyBinding::key); }
    Key key = Key::None;
};
REGISTER_COMPONENT(KeyBinding);

class InputFeedTest : public ::testing::Test {
protected:
    Host host{HostOptions::Headless()};
    // Declared after host because members are built in declaration order, and the host has to
    // exist before an object is created.
    InputWatcher* watcher = SceneObject::Create("Watcher")->AddComponent<InputWatcher>();

    // Needs at least one physics step to have run, as back() on an empty vector is undefined. The
    // reference lasts only until the next step, since push_back may move the entries.
    const Seen& LastStep() const { return watcher->steps.back(); }
};

TEST_F(InputFeedTest, AFedTouchIsSeenInEveryStepOfTheNextFrame) {
    InputFeed::TouchDown(7, {100, 200});
    EXPECT_EQ(Input::TouchCount(), 0) << "nothing is seen before the frame samples the feed";

    host.Frame(0.06f);  // three physics steps
    // Stops the test here if no step ran; the loop below would otherwise pass without checking
    // anything.
    ASSERT_EQ(watcher->steps.size(), 3u);
    for (const Seen& s : watcher->steps) {
        EXPECT_EQ(s.touchCount, 1);
        EXPECT_EQ(s.first.fingerId, 7);
        EXPECT_EQ(s.first.position, (Vec2{100, 200}));
        // The phase belongs to the frame, not to the step: all three steps read Began.
        EXPECT_EQ(s.first.phase, TouchPhase::Began);
    }
}

TEST_F(InputFeedTest, InputFedDuringAFrameWaitsForTheNextOne) {
    auto* feeder = SceneObject::Create("Feeder")->AddComponent<FeedingWatcher>();
    host.Frame(0.02f);
    host.Frame(0.02f);
    // The first frame samples the feed before OnFrame adds the touch, so it counts 0. The second
    // frame samples it and counts 1.
    EXPECT_EQ(feeder->countsAfterFrame, (std::vector<int>{0, 1}));
}

TEST_F(InputFeedTest, ATouchGoesThroughItsPhasesFrameByFrame) {
    // The rows run in order against one host, and each builds on the finger state left by the row
    // before. Reordering them changes the expected phases.
    const struct {
        std::function<void()> feed;
        int count;
        TouchPhase phase;
        Vec2 position;
    } frames[] = {
        {[] {
             InputFeed::TouchDown(1, {10, 10});
         },
         1,
         TouchPhase::Began,
         {10, 10}},
        {[] {}, 1, TouchPhase::Stationary, {10, 10}},
        {[] {
             InputFeed::TouchMove(1, {20, 10});
         },
         1,
         TouchPhase::Moved,
         {20, 10}},
        {[] {
             // Reports the place the finger already holds. The phase follows a change of position,
             // not the report, so this frame is Stationary.
             InputFeed::TouchMove(1, {20, 10});
         },
         1,
         TouchPhase::Stationary,
         {20, 10}},
        {[] {
             InputFeed::TouchDown(1, {25, 10});
         },
         1,
         TouchPhase::Moved,
         {25, 10}},  // a held finger's down moves it
        {[] { InputFeed::TouchUp(1); }, 1, TouchPhase::Ended, {25, 10}},
        {[] {}, 0, TouchPhase::Ended, {}},
        {[] {
             InputFeed::TouchMove(1, {30, 30});
         },
         0,
         TouchPhase::Ended,
         {}},  // a lifted finger cannot move
    };
    int frame = 0;
    for (const auto& f : frames) {
        SCOPED_TRACE("frame " + std::to_string(++frame));
        f.feed();
        host.Frame(0.02f);
        ASSERT_EQ(LastStep().touchCount, f.count);
        // With no touch there is nothing to compare; the phase and position in such rows are only
        // fillers.
        if (f.count == 0) continue;
        EXPECT_EQ(LastStep().first.phase, f.phase);
        EXPECT_EQ(LastStep().first.position, f.position);
    }
}

TEST_F(InputFeedTest, ATapBetweenTwoFramesIsSeenForOneFrame) {
    InputFeed::TouchDown(4, {300, 40});
    // Down and up both arrive before any sample. The tap must still show as Began for one frame,
    // and it then vanishes without a frame of Ended.
    InputFeed::TouchUp(4);
    host.Frame(0.02f);
    EXPECT_EQ(LastStep().touchCount, 1);
    EXPECT_EQ(LastStep().first.phase, TouchPhase::Began);
    EXPECT_EQ(LastStep().first.position, (Vec2{300, 40}));
    host.Frame(0.02f);
    EXPECT_EQ(LastStep().touchCount, 0);
}

TEST_F(InputFeedTest, TouchUpAtAPointLiftsTheFingerThere) {
    InputFeed::TouchDown(2, {0, 0});
    host.Frame(0.02f);
    // The lift carries its own point, so the Ended touch is at {50, 60} and not at the last
    // sampled {0, 0}.
    InputFeed::TouchUp(2, {50, 60});
    host.Frame(0.02f);
    EXPECT_EQ(LastStep().first.phase, TouchPhase::Ended);
    EXPECT_EQ(LastStep().first.position, (Vec2{50, 60}));
}

TEST_F(InputFeedTest, TouchesAreListedInTheOrderTheirFingersWentDown) {
    // Finger 5 goes down before finger 3, so a list sorted by id would give the opposite order and
    // fail.
    InputFeed::TouchDown(5, {1, 1});
    InputFeed::TouchDown(3, {2, 2});
    host.Frame(0.02f);
    ASSERT_EQ(Input::TouchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 5);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 3);
    // An index below zero or at the count gives a touch whose fingerId is -1, so callers need no
    // bounds check of their own.
    for (int outside : {-1, 2}) EXPECT_EQ(Input::GetTouch(outside).fingerId, -1) << outside;
}

TEST_F(InputFeedTest, TheMousePositionIsTheFirstTouchWhileFingersAreDown) {
    InputFeed::MouseMove({5, 5});
    host.Frame(0.02f);
    EXPECT_EQ(LastStep().mouse, (Vec2{5, 5}));

    InputFeed::TouchDown(3, {50, 60});
    InputFeed::TouchDown(4, {70, 80});
    InputFeed::MouseMove({6, 6});  // a mouse report does not override a finger
    host.Frame(0.02f);
    EXPECT_EQ(LastStep().mouse, (Vec2{50, 60}));

    InputFeed::TouchUp(3);
    host.Frame(0.02f);
    EXPECT_EQ(LastStep().mouse, (Vec2{50, 60})) << "the lifted finger is still the first for its last frame";
    // Finger 3 has now had its Ended frame and leaves the list. Finger 4 becomes the first, and
    // the mouse jumps from {50, 60} to its place.
    host.Frame(0.02f);
    EXPECT_EQ(LastStep().mouse, (Vec2{70, 80}));

    InputFeed::TouchUp(4);
    // The first of these frames shows finger 4 as Ended, the second has no touch at all.
    host.Frame(0.02f);
    host.Frame(0.02f);
    EXPECT_EQ(LastStep().touchCount, 0);
    EXPECT_EQ(LastStep().mouse, (Vec2{70, 80})) << "the last finger's place stays, as phones report it";

    // With all fingers up, a new mouse report counts again. The {6, 6} reported while they were
    // down did not come back by itself.
    InputFeed::MouseMove({1, 2});
    host.Frame(0.02f);
    EXPECT_EQ(LastStep().mouse, (Vec2{1, 2}));
}

TEST_F(InputFeedTest, AKeyIsDownForTheFrameAfterItWentDownOnly) {
    const struct {
        std::function<void()> feed;
        bool down;
        bool held;
    } frames[] = {
        {[] { InputFeed::KeyDown(Key::Space); }, true, true},
        {[] {}, false, true},
        {[] { InputFeed::KeyDown(Key::Space); }, false, true},  // repeat of a held key
        {[] { InputFeed::KeyUp(Key::Space); }, false, false},
        {[] {
             // Both changes fall between two samples: GetKeyDown still reports the press for one
             // frame, while GetKey gives the state at the end, which is up.
             InputFeed::KeyDown(Key::Space);
             InputFeed::KeyUp(Key::Space);
         },
         true, false},  // tapped within a frame
        {[] {}, false, false},
    };
    int frame = 0;
    for (const auto& f : frames) {
        SCOPED_TRACE("frame " + std::to_string(++frame));
        f.feed();
        host.Frame(0.02f);
        EXPECT_EQ(LastStep().spaceDown, f.down);
        // Read after the frame, not in a step: the sampled state stays readable until the next
        // frame samples again.
        EXPECT_EQ(Input::GetKey(Key::Space), f.held);
        EXPECT_FALSE(Input::GetKeyDown(Key::Escape));
    }
}

TEST_F(InputFeedTest, KeysHaveDistinctNamesForData) {
    std::set<std::string> names;
    std::set<int> keys;
    // insert returns false in second when the value is already in the set, which is how a repeated
    // name or key shows up.
    for (const auto& [key, name] : EnumNames<Key>::values) {
        EXPECT_TRUE(names.insert(name).second) << "name used twice: " << name;
        EXPECT_TRUE(keys.insert(static_cast<int>(key)).second) << "key named twice: " << name;
    }
    // Counts on the keys running from 0 to F12 without gaps and on F12 being the last. A key added
    // after it needs a new bound here.
    EXPECT_EQ(static_cast<int>(keys.size()), static_cast<int>(Key::F12) + 1) << "every key has a name";
    EXPECT_EQ(EnumNames<Key>::values[0].second, std::string("None"));
}

TEST_F(InputFeedTest, DataNamesKeysByTheirNames) {
    TempDir dir;
    DataLoader loader(dir / "data");
    std::vector<LoadError> errors;
    Scene* scene = host.World().NewScene(5, "Keys", true);
    ASSERT_TRUE(loader.BuildSceneFromText(R"(
scene: Keys
objects:
  - name: Pause
    components: [{type: KeyBinding, key: Escape}]
  - name: Shot
    components: [{type: KeyBinding, key: F12}]
  - name: Nothing
    components: [{type: KeyBinding, key: None}]
)",
                                          "data/scenes/Keys.yaml", *scene, errors));
    std::vector<Key> keys;
    // Relies on the root objects being listed in the order in which the text names them.
    for (SceneObject* root : scene->RootObjects()) keys.push_back(root->GetComponent<KeyBinding>()->key);
    EXPECT_EQ(keys, (std::vector<Key>{Key::Escape, Key::F12, Key::None}));

    LogCapture log;
    errors.clear();
    Scene* bad = host.World().NewScene(6, "BadKeys", true);
    // Enter is not among the key names. The text never says Return, so finding that word in the
    // error shows that the message lists the valid names.
    EXPECT_FALSE(loader.BuildSceneFromText(
        "scene: BadKeys\nobjects:\n  - name: P\n    components: [{type: KeyBinding, key: Enter}]\n",
        "data/scenes/BadKeys.yaml", *bad, errors));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].message.find("Return"), std::string::npos)
        << "the message lists the names: " << errors[0].message;
}

TEST_F(InputFeedTest, TheScreenIs1280By720UntilSet) {
    EXPECT_EQ(Screen::Width(), 1280);
    EXPECT_EQ(Screen::Height(), 720);
    InputFeed::SetScreenSize(800, 600);
    EXPECT_EQ(Screen::Width(), 800);
    EXPECT_EQ(Screen::Height(), 600);
    // A negative width is raised to 0, so code that reads the size never meets a value below zero.
    InputFeed::SetScreenSize(-5, 10);
    EXPECT_EQ(Screen::Width(), 0) << "a minimised window has no area, never a negative one";
}

}  // namespace
