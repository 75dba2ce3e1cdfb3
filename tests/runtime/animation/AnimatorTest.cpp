// Animator parameters and the state graph: name hashing, trigger lifetime, transition conditions.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/Animation.h"
#include "platform/SceneObject.h"
#include "runtime/animation/AnimatorGraph.h"
#include "runtime/core/Host.h"
#include "runtime/log/LogCapture.h"

namespace {

// Fixture that gives each test a headless host and an animator on a fresh object. Parameter calls
// take effect at once, while the state graph steps only when a test calls Frames, which is why
// tests check triggers both before and after it.
class AnimatorTest : public ::testing::Test {
protected:
    // A null graph is allowed and is used by the tests that look at parameters alone. No state is
    // entered until the first frame, so a test that wants to begin in Idle runs one frame first.
    Animator* MakeAnimator(std::shared_ptr<AnimatorGraph> graph) {
        Animator* animator = SceneObject::Create("Hero")->AddComponent<Animator>();
        animator->SetGraph(std::move(graph));
        return animator;
    }
    void Frames(int count, float dt = 1.0f / 60.0f) { host.Frames(count, dt); }

    // Declared before the host so that it is built first and destroyed last, and so covers the
    // host's whole life.
    LogCapture log;
    Host host{HostOptions::Headless()};
};

// Idle --Push--> Pushed --(after 0.5 s)--> Idle: the shape of a character's ram animation.
std::shared_ptr<AnimatorGraph> RamGraph() {
    // Idle is added first and no default is set, so it is where the animator starts. Nothing
    // leaving Pushed reads a trigger, and the trigger tests below count on that.
    auto graph = std::make_shared<AnimatorGraph>();
    graph->AddParameter("Push", AnimatorParamKind::Trigger);
    graph->AddParameter("Die", AnimatorParamKind::Trigger);
    graph->AddState("Idle");
    graph->AddState("Pushed");
    graph->AddState("Dead");
    graph->AddTransition("Idle", "Pushed").WhenTrigger("Push");
    graph->AddTransition("Pushed", "Idle").After(0.5f);
    graph->AddTransition("Idle", "Dead").WhenTrigger("Die");
    return graph;
}

// ---- name hashing ------------------------------------------------------------------------------------

struct HashCase {
    const char* name;
    int id;
};

// Fixed values: ids end up in data and logs, so the hash must never drift between builds.
TEST(AnimatorHash, IsStableAndMayBeNegative) {
    // Ids are the unsigned 32-bit FNV-1a result read as a signed int: "a" hashes to 3826002220,
    // and subtracting 4294967296 gives -468965076. A negative id is therefore an ordinary one, not
    // an error mark.
    const HashCase cases[] = {
        {"", -2128831035},    {"Push", -255197187},  {"Die", 1030302321},
        {"Move", 2133600820}, {"Roll", -1758754498}, {"IdleRun", 1172089300},
        {"a", -468965076},    {"Show", 695479900},   {"GetPushed", 1035930498},
    };
    for (const HashCase& c : cases) EXPECT_EQ(Animator::StringToHash(c.name), c.id) << c.name;
    static_assert(Animator::StringToHash("Die") == 1030302321, "usable for compile-time constants");
}

TEST(AnimatorHash, NeverAnswersZero) {
    // "qzs0UD" is a name whose plain FNV-1a hash is exactly 0.
    EXPECT_NE(Animator::StringToHash("qzs0UD"), 0);
    // Zero is replaced by 1, and the exact value is pinned because stored ids would break if it
    // changed.
    EXPECT_EQ(Animator::StringToHash("qzs0UD"), 1);
}

// ---- parameters --------------------------------------------------------------------------------------

TEST_F(AnimatorTest, NameAndIdFormsReachTheSameParameter) {
    // No graph declares these names; the write alone is enough. Every pair writes through one form
    // and reads through the other, so a name and its hash must lead to the same value.
    Animator* a = MakeAnimator(nullptr);
    a->SetFloat("Move", 0.75f);
    EXPECT_FLOAT_EQ(a->GetFloat(Animator::StringToHash("Move")), 0.75f);
    a->SetInteger(Animator::StringToHash("Level"), -3);
    EXPECT_EQ(a->GetInteger("Level"), -3);
    a->SetBool("Eating", true);
    EXPECT_TRUE(a->GetBool(Animator::StringToHash("Eating")));
    a->SetTrigger(Animator::StringToHash("Push"));
    EXPECT_TRUE(a->IsTriggerArmed("Push"));
}

TEST_F(AnimatorTest, UnsetParametersReadAsNothing) {
    Animator* a = MakeAnimator(nullptr);
    EXPECT_FALSE(a->IsTriggerArmed("Push"));
    EXPECT_FALSE(a->GetBool("Fat"));
    EXPECT_EQ(a->GetInteger("Level"), 0);
    EXPECT_EQ(a->GetFloat("Move"), 0.0f);
}

// Defaults are given as a float for all three kinds: 1.0 reads back as true for a bool and 3.0 as
// 3 for an int. No frame runs before the reads, so SetGraph itself has to put them in place.
TEST_F(AnimatorTest, GraphDeclaredDefaultsAreThereFromTheStart) {
    auto graph = std::make_shared<AnimatorGraph>();
    graph->AddParameter("Ready", AnimatorParamKind::Bool, 1.0f);
    graph->AddParameter("Level", AnimatorParamKind::Int, 3.0f);
    graph->AddParameter("Speed", AnimatorParamKind::Float, 0.5f);
    graph->AddState("Idle");
    Animator* a = MakeAnimator(graph);
    EXPECT_TRUE(a->GetBool("Ready"));
    EXPECT_EQ(a->GetInteger("Level"), 3);
    EXPECT_FLOAT_EQ(a->GetFloat("Speed"), 0.5f);
}

TEST_F(AnimatorTest, WritingAParameterAsAnotherKindIsReportedAndIgnored) {
    Animator* a = MakeAnimator(RamGraph());
    // Armed before the wrong write, so the test can show that the rejected SetFloat leaves the
    // trigger as it was. Reading the trigger as a float gives 0, not the 2 that was refused.
    a->SetTrigger("Push");
    a->SetFloat("Push", 2.0f);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "'Push' is a trigger, not a float"));
    EXPECT_TRUE(a->IsTriggerArmed("Push"));
    EXPECT_EQ(a->GetFloat("Push"), 0.0f);
}

// ---- trigger lifetime --------------------------------------------------------------------------------

TEST_F(AnimatorTest, ATriggerIsConsumedByTheTransitionThatFires) {
    Animator* a = MakeAnimator(RamGraph());
    Frames(1);
    EXPECT_EQ(a->CurrentStateName(), "Idle");
    a->SetTrigger("Push");
    EXPECT_TRUE(a->IsTriggerArmed("Push")) << "armed until the graph steps";
    Frames(1);
    EXPECT_EQ(a->CurrentStateName(), "Pushed");
    EXPECT_FALSE(a->IsTriggerArmed("Push"));
}

// The fault the game's AnimController guards against: a trigger set where no transition reads it
// waits, and fires the next time a state that reads it is reached.
TEST_F(AnimatorTest, AnUnreadTriggerStaysArmedAndFiresLater) {
    Animator* a = MakeAnimator(RamGraph());
    a->SetTrigger("Push");
    Frames(1);
    ASSERT_EQ(a->CurrentStateName(), "Pushed");
    a->SetTrigger("Push");
    // This makes 0.2 s in Pushed, short of the 0.5 s exit time, so the second Push has had no
    // transition to consume it.
    Frames(10, 0.02f);
    EXPECT_TRUE(a->IsTriggerArmed("Push")) << "nothing in Pushed reads it";
    // Brings the total to 0.6 s: past 0.5 s Pushed goes back to Idle, where the waiting trigger
    // fires. The state name is the same as before the round trip, so the disarmed trigger is what
    // proves that it took place.
    Frames(20, 0.02f);
    EXPECT_EQ(a->CurrentStateName(), "Pushed") << "back to Idle, then straight into Pushed again";
    EXPECT_FALSE(a->IsTriggerArmed("Push"));
}

TEST_F(AnimatorTest, AResetTriggerFiresNothing) {
    Animator* a = MakeAnimator(RamGraph());
    Frames(1);
    a->SetTrigger("Die");
    a->ResetTrigger(Animator::StringToHash("Die"));
    Frames(3);
    EXPECT_EQ(a->CurrentStateName(), "Idle");
    EXPECT_FALSE(a->IsTriggerArmed("Die"));
}

TEST_F(AnimatorTest, AFiringTransitionConsumesOnlyTheTriggersItTested) {
    Animator* a = MakeAnimator(RamGraph());
    Frames(1);
    a->SetTrigger("Push");
    // RamGraph neither declares Roll nor tests it, so it must outlast the step in which Push is
    // consumed.
    a->SetTrigger("Roll");
    Frames(1);
    EXPECT_EQ(a->CurrentStateName(), "Pushed");
    EXPECT_TRUE(a->IsTriggerArmed("Roll"));
}

TEST_F(AnimatorTest, ATriggerWhoseTransitionIsHeldBackStaysArmed) {
    auto graph = std::make_shared<AnimatorGraph>();
    graph->AddParameter("Push", AnimatorParamKind::Trigger);
    graph->AddParameter("CanPush", AnimatorParamKind::Bool);
    graph->AddState("Idle");
    graph->AddState("Pushed");
    // Both conditions have to hold. A trigger that passes its own test is kept while the other
    // condition fails; it is spent only when the transition is taken.
    graph->AddTransition("Idle", "Pushed").WhenTrigger("Push").When("CanPush", ConditionMode::True);
    Animator* a = MakeAnimator(graph);
    a->SetTrigger("Push");
    Frames(3);
    EXPECT_EQ(a->CurrentStateName(), "Idle");
    EXPECT_TRUE(a->IsTriggerArmed("Push"));
    a->SetBool("CanPush", true);
    Frames(1);
    EXPECT_EQ(a->CurrentStateName(), "Pushed");
    EXPECT_FALSE(a->IsTriggerArmed("Push"));
}

TEST_F(AnimatorTest, AnInactiveAnimatorHoldsItsStateAndTriggers) {
    Animator* a = MakeAnimator(RamGraph());
    Frames(1);
    a->SetTrigger("Push");
    a->GetSceneObject().SetActive(false);
    Frames(5);
    EXPECT_EQ(a->CurrentStateName(), "Idle");
    EXPECT_TRUE(a->IsTriggerArmed("Push"));
    a->GetSceneObject().SetActive(true);
    Frames(1);
    EXPECT_EQ(a->CurrentStateName(), "Pushed");
}

// ---- transitions -------------------------------------------------------------------------------------

struct ConditionCase {
    const char* label;
    AnimatorParamKind kind;
    std::function<void(Animator&)> set;  // what game code wrote, if anything
    ConditionMode mode;
    float threshold;
    bool fires;
};

TEST_F(AnimatorTest, TransitionConditionsReadTheParameters) {
    using K = AnimatorParamKind;
    using M = ConditionMode;
    const auto none = [](Animator&) {};
    // The equal pairs, 2 > 2 and 0.1 > 0.1, pin Greater as strict; the latter is exact since both
    // sides are the same float literal. The never-set rows read the default, false or 0.
    const ConditionCase cases[] = {
        {"bool set, true", K::Bool, [](Animator& a) { a.SetBool("P", true); }, M::True, 0, true},
        {"bool clear, true", K::Bool, [](Animator& a) { a.SetBool("P", false); }, M::True, 0, false},
        {"bool never set, false", K::Bool, none, M::False, 0, true},
        {"bool set, false", K::Bool, [](Animator& a) { a.SetBool("P", true); }, M::False, 0, false},
        {"int 2 == 2", K::Int, [](Animator& a) { a.SetInteger("P", 2); }, M::Equals, 2, true},
        {"int 3 == 2", K::Int, [](Animator& a) { a.SetInteger("P", 3); }, M::Equals, 2, false},
        {"int 3 != 2", K::Int, [](Animator& a) { a.SetInteger("P", 3); }, M::NotEquals, 2, true},
        {"int 3 > 2", K::Int, [](Animator& a) { a.SetInteger("P", 3); }, M::Greater, 2, true},
        {"int 2 > 2", K::Int, [](Animator& a) { a.SetInteger("P", 2); }, M::Greater, 2, false},
        {"int -1 < 0", K::Int, [](Animator& a) { a.SetInteger("P", -1); }, M::Less, 0, true},
        {"float 0.5 > 0.1", K::Float, [](Animator& a) { a.SetFloat("P", 0.5f); }, M::Greater, 0.1f, true},
        {"float 0.1 > 0.1", K::Float, [](Animator& a) { a.SetFloat("P", 0.1f); }, M::Greater, 0.1f, false},
        {"float 0.05 < 0.1", K::Float, [](Animator& a) { a.SetFloat("P", 0.05f); }, M::Less, 0.1f, true},
        {"float never set > 0", K::Float, none, M::Greater, 0, false},
    };
    for (const ConditionCase& c : cases) {
        auto graph = std::make_shared<AnimatorGraph>();
        graph->AddParameter("P", c.kind);
        graph->AddState("Idle");
        graph->AddState("Target");
        graph->AddTransition("Idle", "Target").When("P", c.mode, c.threshold);
        Animator* a = MakeAnimator(graph);
        c.set(*a);
        // Target has no way out, so the second frame cannot undo a transition taken in the first.
        Frames(2);
        EXPECT_EQ(a->CurrentStateName(), c.fires ? "Target" : "Idle") << c.label;
    }
}

TEST_F(AnimatorTest, AnAnyStateTransitionLeavesEveryState) {
    for (const bool fromPushed : {false, true}) {
        auto graph = RamGraph();
        graph->AddParameter("Hit", AnimatorParamKind::Trigger);
        graph->AddState("Stunned");
        graph->AddTransition(AnimatorGraph::AnyState, "Stunned").WhenTrigger("Hit");
        Animator* a = MakeAnimator(graph);
        if (fromPushed) a->SetTrigger("Push");
        // One frame is enough for either start: a Push set beforehand is taken in the same step
        // that enters Idle. Pushed is then far from its 0.5 s exit, so only Hit can move it.
        Frames(1);
        ASSERT_EQ(a->CurrentStateName(), fromPushed ? "Pushed" : "Idle");
        a->SetTrigger("Hit");
        Frames(1);
        EXPECT_EQ(a->CurrentStateName(), "Stunned");
    }
}

// An any-state transition on a held bool would otherwise restart its state on every frame.
TEST_F(AnimatorTest, AnAnyStateTransitionLeavesItsOwnTargetAloneUnlessAllowed) {
    for (const bool toSelf : {false, true}) {
        auto graph = std::make_shared<AnimatorGraph>();
        graph->AddParameter("Hurt", AnimatorParamKind::Bool);
        graph->AddState("Idle");
        graph->AddState("Hurting");
        graph->AddTransition(AnimatorGraph::AnyState, "Hurting")
            .When("Hurt", ConditionMode::True)
            .canTransitionToSelf = toSelf;
        Animator* a = MakeAnimator(graph);
        a->SetBool("Hurt", true);
        // The first frame enters Idle and moves on to Hurting with state time 0. The other four
        // add 0.1 each, giving 0.4, unless the transition may target its own state, in which case
        // each of them starts Hurting again at 0.
        Frames(5, 0.1f);
        EXPECT_EQ(a->CurrentStateName(), "Hurting");
        if (toSelf)
            EXPECT_EQ(a->StateTime(), 0.0f) << "re-entered on every step";
        else
            EXPECT_NEAR(a->StateTime(), 0.4f, 1e-5f) << "entered once, then played on";
    }
}

TEST_F(AnimatorTest, AnExitTimeHoldsATransitionBackUntilTheStateHasPlayedThatLong) {
    Animator* a = MakeAnimator(RamGraph());
    a->SetTrigger("Push");
    Frames(1, 0.125f);  // enters Idle and takes the trigger at once
    ASSERT_EQ(a->CurrentStateName(), "Pushed");
    // 0.125 is exact in binary, so four steps make exactly 0.5. The state is still Pushed at that
    // point; the step after is the one that leaves.
    Frames(4, 0.125f);
    EXPECT_EQ(a->CurrentStateName(), "Pushed");
    EXPECT_FLOAT_EQ(a->StateTime(), 0.5f);
    Frames(1, 0.125f);
    EXPECT_EQ(a->CurrentStateName(), "Idle");
}

TEST_F(AnimatorTest, AnotherGraphStartsOverAtItsDefaultState) {
    Animator* a = MakeAnimator(RamGraph());
    a->SetTrigger("Push");
    Frames(1);
    ASSERT_EQ(a->CurrentStateName(), "Pushed");
    auto other = RamGraph();
    // Overrides the start at the first added state, so landing in Dead cannot be mistaken for a
    // restart in Idle.
    other->SetDefaultState("Dead");
    a->SetGraph(other);
    // Swapping the graph drops the current state at once, but the new default is entered only on
    // the next step; the name is empty in between.
    EXPECT_EQ(a->CurrentStateName(), "");
    Frames(1);
    EXPECT_EQ(a->CurrentStateName(), "Dead");
}

}  // namespace
