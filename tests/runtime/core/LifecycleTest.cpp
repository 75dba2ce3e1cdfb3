// Component steps, their order within a frame, batches and activation.
#include <gtest/gtest.h>

#include "CoreProbes.h"
#include "platform/Registry.h"
#include "runtime/core/Host.h"
#include "runtime/core/RuntimeAccess.h"

namespace {

class Lifecycle : public ::testing::Test {
protected:
    void SetUp() override { StepLog().clear(); }
    Host host{HostOptions::Headless()};
    ObjectWorld& world = host.World();
};

template <class T = Probe>
T* MakeProbe(const char* label, Transform* parent = nullptr) {
    T* p = SceneObject::Create(label, parent)->AddComponent<T>();
    p->label = label;
    return p;
}

// A probe that schedules a call and starts a routine at creation, to place both in the frame.
class TimedProbe final : public Probe {
public:
    static void Describe(TypeBuilder<TimedProbe>& type) { type.Base<Probe>(); }
    void Call() { Log("call"); }

protected:
    void OnFirstFrame() override {
        Probe::OnFirstFrame();
        Invoke(&TimedProbe::Call, 0.0f);
        StartRoutine([this] {
            Log("routine");
            return true;
        });
    }
};
REGISTER_COMPONENT(TimedProbe);

TEST_F(Lifecycle, AFrameRunsTheStepsInTheirOrder) {
    world.BeginBatch();
    MakeProbe<TimedProbe>("p");
    world.EndBatch();
    host.Frames(2, 0.02f);
    // The routine started in the first-frame step takes its first step there and no second one in
    // that frame's routine pass.
    const std::vector<std::string> expected = {"p:create", "p:first",   "p:routine", "p:physics",
                                               "p:frame",  "p:call",    "p:after",   "p:physics",
                                               "p:frame",  "p:routine", "p:after"};
    EXPECT_EQ(StepLog(), expected);
}

TEST_F(Lifecycle, FrameTimeDecidesHowManyPhysicsStepsRun) {
    Probe* p = MakeProbe("p");
    const struct {
        float frameTime;
        int stepsAfter;
    } cases[] = {{0.01f, 0}, {0.01f, 1}, {0.05f, 3}, {0.03f, 5}, {0.02f, 6}};
    for (const auto& c : cases) {
        host.Frame(c.frameTime);
        EXPECT_EQ(p->physicsSteps, c.stepsAfter) << "after a frame of " << c.frameTime;
    }
    EXPECT_EQ(p->frames, 5);
}

TEST_F(Lifecycle, ABatchIsBuiltWholeBeforeItsCreationStepsRun) {
    world.BeginBatch();
    Probe* a = MakeProbe("a");
    MakeProbe("b", &a->GetTransform());
    MakeProbe("c");
    EXPECT_TRUE(StepLog().empty());
    EXPECT_EQ(FindObjectsOfType<Probe>().size(), 3u) << "a batch being built is found by lookups";
    world.EndBatch();
    for (Probe* p : FindObjectsOfType<Probe>()) EXPECT_EQ(p->peersFoundAtCreation, 3);
    const std::vector<std::string> creations = {"a:create", "b:create", "c:create"};
    EXPECT_EQ(StepLog(), creations) << "no first-frame step before the whole batch was created";
}

TEST_F(Lifecycle, InactiveObjectsWaitForTheirCreationAndFirstFrame) {
    SceneObject* parent = SceneObject::Create("parent");
    parent->SetActive(false);
    Probe* child = MakeProbe("child", &parent->GetTransform());
    host.Frames(2, 0.02f);
    EXPECT_TRUE(StepLog().empty()) << "an object under an inactive parent gets no step at all";
    EXPECT_FALSE(child->IsCreated());

    parent->SetActive(true);
    EXPECT_TRUE(child->IsCreated()) << "creation runs when the object first becomes active";
    host.Frame(0.02f);
    parent->SetActive(false);
    host.Frame(0.02f);
    parent->SetActive(true);
    host.Frame(0.02f);
    const std::vector<std::string> expected = {"child:create", "child:first", "child:physics",
                                               "child:frame",  "child:after", "child:physics",
                                               "child:frame",  "child:after"};
    EXPECT_EQ(StepLog(), expected) << "creation and first frame run once; no steps while inactive";
}

TEST_F(Lifecycle, ATypeWithALowerExecutionOrderStepsFirst) {
    MakeProbe("late1");
    MakeProbe<EarlyProbe>("early");
    MakeProbe("late2");
    host.Frame(0.02f);
    std::vector<std::string> physics;
    for (const std::string& s : StepLog())
        if (s.ends_with(":physics")) physics.push_back(s);
    const std::vector<std::string> expected = {"early:physics", "late1:physics", "late2:physics"};
    EXPECT_EQ(physics, expected);
}

// A probe whose steps run after everyone else's.
class LateProbe final : public Probe {
public:
    static void Describe(TypeBuilder<LateProbe>& type) { type.Base<Probe>().ExecutionOrder(100); }
};
REGISTER_COMPONENT(LateProbe);

TEST_F(Lifecycle, ExecutionOrderHoldsForEveryKindOfStepInOneSceneLoad) {
    host.Scenes().Register(1, "Level", [](Scene&) {
        MakeProbe<LateProbe>("late");
        MakeProbe("plain");
        MakeProbe<EarlyProbe>("early");
    });
    host.Scenes().LoadAdditive(1);
    host.Frame(0.02f);
    for (const char* step : {":create", ":first", ":physics", ":frame", ":after"}) {
        std::vector<std::string> seen;
        for (const std::string& s : StepLog())
            if (s.ends_with(step)) seen.push_back(s);
        const std::vector<std::string> expected = {std::string("early") + step, std::string("plain") + step,
                                                   std::string("late") + step};
        EXPECT_EQ(seen, expected) << "the " << step << " steps";
    }
}

// A probe whose type says it takes no steps.
class QuietProbe final : public Probe {
public:
    static void Describe(TypeBuilder<QuietProbe>& type) { type.Base<Probe>().TakesNoSteps(); }
};
REGISTER_COMPONENT(QuietProbe);

TEST_F(Lifecycle, ATypeThatTakesNoStepsIsStillCreatedLiveAndDestroyed) {
    world.BeginBatch();
    QuietProbe* quiet = MakeProbe<QuietProbe>("quiet");
    world.EndBatch();
    int routineSteps = 0;
    quiet->StartRoutine([&] { return ++routineSteps < 100; });
    host.Frames(3, 0.02f);
    EXPECT_TRUE(quiet->IsActiveAndCreated());
    EXPECT_EQ(routineSteps, 4) << "its routines still run";
    DestroyImmediate(&quiet->GetSceneObject());
    EXPECT_EQ(StepLog(), (std::vector<std::string>{"quiet:create", "quiet:destroy"}));
}

TEST_F(Lifecycle, ComponentsMadeDuringAStepStartBeforeTheirFirstStep) {
    // A probe that spawns another probe in its physics step.
    struct Spawner final : Probe {
        static void Describe(TypeBuilder<Spawner>&) {}
        bool spawned = false;
        void OnPhysicsStep() override {
            Probe::OnPhysicsStep();
            if (!spawned) {
                spawned = true;
                MakeProbe("spawned");
            }
        }
    };
    MakeProbe<Spawner>("spawner");
    host.Frame(0.04f);
    // Outside a batch the creation step runs inside AddComponent, before the label is set.
    const std::vector<std::string> expected = {"probe:create",    "spawner:first", "spawner:physics",
                                               "probe:create",    "spawned:first", "spawner:physics",
                                               "spawned:physics", "spawner:frame", "spawned:frame",
                                               "spawner:after",   "spawned:after"};
    EXPECT_EQ(StepLog(), expected);
}

// Components that override a single step, to stand among probes that take every step.
class OneStep : public Component {
public:
    std::string label;
    void Log(const char* step) { StepLog().push_back(label + ":" + step); }
};
class PhysicsOnly final : public OneStep {
public:
    static void Describe(TypeBuilder<PhysicsOnly>&) {}

protected:
    void OnPhysicsStep() override { Log("physics"); }
};
class FrameOnly final : public OneStep {
public:
    static void Describe(TypeBuilder<FrameOnly>&) {}

protected:
    void OnFrame() override { Log("frame"); }
};
class EarlyAfterOnly final : public OneStep {
public:
    static void Describe(TypeBuilder<EarlyAfterOnly>& type) { type.ExecutionOrder(-100); }

protected:
    void OnAfterFrame() override { Log("after"); }
};
REGISTER_COMPONENT(PhysicsOnly);
REGISTER_COMPONENT(FrameOnly);
REGISTER_COMPONENT(EarlyAfterOnly);

template <class T>
T* MakeOneStep(const char* label) {
    T* c = SceneObject::Create(label)->AddComponent<T>();
    c->label = label;
    return c;
}

// The steps of the log, creation and first frames left out.
std::vector<std::string> StepsOnly() {
    std::vector<std::string> steps;
    for (const std::string& s : StepLog())
        if (!s.ends_with(":create") && !s.ends_with(":first")) steps.push_back(s);
    return steps;
}

constexpr uint8_t AllStepBits = ObjectWorld::StepBit(ObjectWorld::StepKind::PhysicsStep) |
                                ObjectWorld::StepBit(ObjectWorld::StepKind::Frame) |
                                ObjectWorld::StepBit(ObjectWorld::StepKind::AfterFrame);

TEST_F(Lifecycle, AComponentGetsOnlyTheStepsItsTypeTakesInTheOrderOfAll) {
    MakeProbe("a");
    FrameOnly* f = MakeOneStep<FrameOnly>("f");
    MakeOneStep<PhysicsOnly>("p");
    MakeOneStep<EarlyAfterOnly>("e");
    MakeProbe("b");
    const std::vector<std::string> frame = {"a:physics", "p:physics", "b:physics", "a:frame", "f:frame",
                                            "b:frame",   "e:after",   "a:after",   "b:after"};
    for (int i = 0; i < 2; ++i) {
        StepLog().clear();
        host.Frame(0.02f);
        EXPECT_EQ(StepsOnly(), frame) << "frame " << i;
    }
    EXPECT_EQ(RuntimeAccess::DeclinedSteps(*f),
              AllStepBits & ~ObjectWorld::StepBit(ObjectWorld::StepKind::Frame))
        << "the first of its type tried the steps it does not take once";

    // Components of those types made later take their place in the same order and are never
    // offered the steps their type turned out not to take.
    FrameOnly* f2 = MakeOneStep<FrameOnly>("f2");
    MakeProbe("c");
    PhysicsOnly* p2 = MakeOneStep<PhysicsOnly>("p2");
    EarlyAfterOnly* e2 = MakeOneStep<EarlyAfterOnly>("e2");
    StepLog().clear();
    host.Frames(2, 0.02f);
    const std::vector<std::string> later = {"a:physics", "p:physics", "b:physics", "c:physics", "p2:physics",
                                            "a:frame",   "f:frame",   "b:frame",   "f2:frame",  "c:frame",
                                            "e:after",   "e2:after",  "a:after",   "b:after",   "c:after"};
    std::vector<std::string> twice = later;
    twice.insert(twice.end(), later.begin(), later.end());
    EXPECT_EQ(StepsOnly(), twice);
    for (const OneStep* c : {static_cast<OneStep*>(f2), static_cast<OneStep*>(p2), static_cast<OneStep*>(e2)})
        EXPECT_EQ(RuntimeAccess::DeclinedSteps(*c), 0) << c->label;
}

TEST_F(Lifecycle, AComponentDestroyedOrMadeDuringAStepKeepsToTheStepsItsTypeTakes) {
    // Takes the frame only; in its second frame it destroys the probe after it and makes one
    // component that takes the frame only and a probe.
    struct Maker final : OneStep {
        static void Describe(TypeBuilder<Maker>&) {}
        Probe* victim = nullptr;
        OneStep* made = nullptr;
        int frames = 0;
        void OnFrame() override {
            Log("frame");
            if (++frames != 2) return;
            DestroyImmediate(&victim->GetSceneObject());
            made = MakeOneStep<FrameOnly>("made");
            MakeProbe("baby");
        }
    };
    MakeOneStep<FrameOnly>("f0");  // its type has already declined the other steps when "made" comes
    MakeProbe("a");
    Maker* maker = MakeOneStep<Maker>("m");
    maker->victim = MakeProbe("victim");
    MakeOneStep<FrameOnly>("f");
    host.Frame(0.02f);
    StepLog().clear();
    host.Frames(2, 0.02f);
    // The victim gets no frame after its destruction; what was made starts in the next frame and
    // then takes only its type's steps, in order.
    const std::vector<std::string> expected = {
        "a:physics", "victim:physics", "f0:frame",   "a:frame",      "m:frame",  "victim:destroy",
        "f:frame",   "a:after",        "a:physics",  "baby:physics", "f0:frame", "a:frame",
        "m:frame",   "f:frame",        "made:frame", "baby:frame",   "a:after",  "baby:after"};
    EXPECT_EQ(StepsOnly(), expected);
    EXPECT_EQ(RuntimeAccess::DeclinedSteps(*maker->made), 0);
}

TEST_F(Lifecycle, DeferredCallsWaitForTheirTimeAndSurviveDeactivationButNotDestruction) {
    TimedProbe* p = MakeProbe<TimedProbe>("p");
    host.Frame(0.02f);  // first frame: schedules a call at once
    StepLog().clear();
    p->Invoke(&TimedProbe::Call, 0.1f);
    p->GetSceneObject().SetActive(false);
    host.Frames(4, 0.02f);
    EXPECT_TRUE(StepLog().empty());
    host.Frame(0.02f);
    EXPECT_EQ(StepLog(), std::vector<std::string>{"p:call"}) << "runs while the object is inactive";

    StepLog().clear();
    p->Invoke(&TimedProbe::Call, 0.05f);
    DestroyImmediate(&p->GetSceneObject());
    host.Frames(5, 0.02f);
    EXPECT_EQ(StepLog(), std::vector<std::string>{"p:destroy"}) << "a call is dropped with its component";
}

TEST_F(Lifecycle, ARoutineStopsForGoodWhenItsObjectIsDeactivated) {
    MakeProbe<TimedProbe>("p");
    host.Frame(0.02f);
    SceneObject* o = &FindObjectOfType<TimedProbe>()->GetSceneObject();
    o->SetActive(false);
    o->SetActive(true);
    StepLog().clear();
    host.Frames(2, 0.02f);
    for (const std::string& s : StepLog()) EXPECT_NE(s, "p:routine");
}

TEST_F(Lifecycle, ARoutineStartedDuringAFrameStepsOncePerFrame) {
    // Started from a frame step, from a routine's step and from an after-frame step: each takes
    // its first step at once and then exactly one per frame.
    struct Starter final : Probe {
        static void Describe(TypeBuilder<Starter>&) {}
        int fromFrame = 0, fromRoutine = 0, fromAfter = 0;
        void OnFrame() override {
            if (frames++ > 0) return;
            StartRoutine([this] { return ++fromFrame < 100; });
            // Its second step, in the next frame's routine pass, starts another routine.
            StartRoutine([this, steps = 0]() mutable {
                if (++steps == 2) StartRoutine([this] { return ++fromRoutine < 100; });
                return true;
            });
        }
        void OnAfterFrame() override {
            if (frames == 1 && fromAfter == 0) StartRoutine([this] { return ++fromAfter < 100; });
        }
    };
    Starter* s = SceneObject::Create("starter")->AddComponent<Starter>();
    const struct { int fromFrame, fromRoutine, fromAfter; } afterFrame[] = {{1, 0, 1}, {2, 1, 2}, {3, 2, 3}};
    for (const auto& expected : afterFrame) {
        host.Frame(0.02f);
        EXPECT_EQ(s->fromFrame, expected.fromFrame) << "frame " << s->frames;
        EXPECT_EQ(s->fromRoutine, expected.fromRoutine) << "frame " << s->frames;
        EXPECT_EQ(s->fromAfter, expected.fromAfter) << "frame " << s->frames;
    }
}

TEST_F(Lifecycle, ARoutineCanStartRoutinesFromItsOwnStep) {
    // Small captures live inside the routine list's storage, so a step that grows the list would
    // otherwise keep running on freed memory and lose its own update.
    struct Counts {
        Probe* owner;
        int outerSteps = 0;
        std::vector<int> innerSteps = std::vector<int>(8, 0);
    } counts{MakeProbe("p")};
    counts.owner->StartRoutine([c = &counts, step = 0]() mutable {
        int* slot = &c->innerSteps[static_cast<size_t>(step)];
        c->owner->StartRoutine([slot] { return ++*slot < 100; });
        ++step;
        c->outerSteps = step;
        return step < 4;
    });
    host.Frames(5, 0.02f);
    EXPECT_EQ(counts.outerSteps, 4) << "the outer routine ends after its fourth step";
    // Started outside a frame, then in frames 1, 2 and 3; each steps at once and once per frame.
    const std::vector<int> expected = {6, 5, 4, 3, 0, 0, 0, 0};
    EXPECT_EQ(counts.innerSteps, expected);
}

TEST_F(Lifecycle, ARoutineEndsWhenItsStepSaysSo) {
    Probe* p = MakeProbe("p");
    int steps = 0;
    p->StartRoutine([&] { return ++steps < 3; });
    EXPECT_EQ(steps, 1) << "the first step runs in the frame it is started";
    host.Frames(5, 0.02f);
    EXPECT_EQ(steps, 3);
}

}  // namespace
