// AnimController's trigger hygiene and AnimationTrigger, on a real host with a real state graph.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/foundation/AnimController.h"
#include "game/foundation/AnimationTrigger.h"
#include "platform/Animation.h"
#include "platform/SceneObject.h"
#include "platform/World.h"
#include "runtime/animation/AnimatorGraph.h"
#include "runtime/core/Host.h"
#include "runtime/data/DataLoader.h"
#include "runtime/log/LogCapture.h"
#include "support/TempDir.h"

namespace {

// The character triggers: "Push" hashes to a negative id, "Die" and "GetPushed" to positive ones.
const int Push = Animator::StringToHash("Push");
// The tests below rely on these signs, and TheCharacterTriggersHaveIdsOfBothSigns checks them.
const int Die = Animator::StringToHash("Die");
const int GetPushed = Animator::StringToHash("GetPushed");

// A character's graph, reduced: Idle reacts to each trigger; the reaction states read none, so a
// trigger set while in one of them waits to be consumed on the way back to Idle.
std::shared_ptr<AnimatorGraph> CharacterGraph() {
    auto graph = std::make_shared<AnimatorGraph>();
    for (const char* trigger : {"Push", "Die", "GetPushed"})
        graph->AddParameter(trigger, AnimatorParamKind::Trigger);
    graph->AddParameter("Move", AnimatorParamKind::Float);
    graph->AddState("Idle");
    for (const char* trigger : {"Push", "Die", "GetPushed"}) {
        graph->AddState(trigger);
        // Only Idle reads triggers. That is what lets a test arm a trigger in a reaction state and
        // see whether it is still there later.
        graph->AddTransition("Idle", trigger).WhenTrigger(trigger);
    }
    // Push and GetPushed lead back to Idle, but Die has no way out, so a character that reached it
    // is still there however many frames follow.
    graph->AddTransition("Push", "Idle").After(0.5f);
    graph->AddTransition("GetPushed", "Idle").After(0.5f);
    return graph;
}

// Each test gets one character whose controller drives its own animator. Triggers can then be
// armed through the controller, which remembers them, or directly on the animator, which the
// controller does not notice.
class AnimControllerTest : public ::testing::Test {
protected:
    AnimControllerTest() {
        SceneObject* character = SceneObject::Create("Character");
        animator = character->AddComponent<Animator>();
        animator->SetGraph(CharacterGraph());
        controller = character->AddComponent<AnimController>();
        controller->SetAnimator(animator);
    }

    // Members are built from top to bottom and destroyed in reverse, so the log is there before
    // the host and outlives it, and both exist when the constructor body creates the character.
    LogCapture log;
    Host host{HostOptions::Headless()};
    Animator* animator = nullptr;
    AnimController* controller = nullptr;
};

TEST_F(AnimControllerTest, TheCharacterTriggersHaveIdsOfBothSigns) {
    // A controller that took a negative id to mean that nothing is remembered would pass with Die
    // and GetPushed and fail with Push. The mixed-sign cases below prove something only while
    // these signs hold.
    EXPECT_LT(Push, 0);
    EXPECT_GT(Die, 0);
    EXPECT_GT(GetPushed, 0);
}

TEST_F(AnimControllerTest, TheFirstTriggerResetsNothing) {
    animator->SetTrigger(Die);  // armed by someone else, not through the controller
    // The controller has set nothing so far, so it has nothing to disarm, and it must not clear
    // triggers it did not arm itself.
    controller->SetTrigger(GetPushed);
    EXPECT_TRUE(animator->IsTriggerArmed(GetPushed));
    EXPECT_TRUE(animator->IsTriggerArmed(Die));
}

// One pair of triggers set in a row; the label names the pair in a failure message.
struct SequenceCase {
    const char* label;
    int first;
    int second;
};

// A then B before the graph consumed A: only B stays armed, whichever sign either id has.
TEST_F(AnimControllerTest, ANewTriggerDisarmsTheOneSetBefore) {
    const SequenceCase cases[] = {
        {"positive A, positive B", Die, GetPushed},
        {"negative A, positive B", Push, Die},
        {"positive A, negative B", GetPushed, Push},
    };
    for (const SequenceCase& c : cases) {
        // A new character for each pair, because a controller carries its remembered trigger along
        // and the last one of a pair would reach into the next.
        SceneObject* character = SceneObject::Create("Character");
        auto* a = character->AddComponent<Animator>();
        a->SetGraph(CharacterGraph());
        auto* ctrl = character->AddComponent<AnimController>();
        ctrl->SetAnimator(a);
        ctrl->SetTrigger(c.first);
        ctrl->SetTrigger(c.second);
        EXPECT_FALSE(a->IsTriggerArmed(c.first)) << c.label;
        EXPECT_TRUE(a->IsTriggerArmed(c.second)) << c.label;
    }
}

// The fault the controller exists for: a stale Push would throw the character back into Push
// as soon as it returns to Idle, instead of the Die it was told last.
TEST_F(AnimControllerTest, OnlyTheLastTriggerPlaysWhenANegativeOneCameFirst) {
    // One frame lets the graph settle in Idle before the first trigger arrives.
    host.Frame(0.1f);
    controller->SetTrigger(GetPushed);
    host.Frame(0.1f);
    ASSERT_EQ(animator->CurrentStateName(), "GetPushed");
    controller->SetTrigger("Push");  // nothing in GetPushed reads it
    controller->SetTrigger("Die");
    // Ten frames of 0.1 leave room for GetPushed to run out, for the return to Idle and for the
    // trigger waiting there to be taken.
    host.Frames(10, 0.1f);
    EXPECT_EQ(animator->CurrentStateName(), "Die");
    EXPECT_FALSE(animator->IsTriggerArmed(Push));
}

TEST_F(AnimControllerTest, TheSameTriggerTwiceIsArmedOnce) {
    host.Frame(0.1f);
    controller->SetTrigger(Push);
    // Push is now both the remembered trigger and the new one. Disarming the old one after arming
    // the new one would leave nothing armed here.
    controller->SetTrigger(Push);
    EXPECT_TRUE(animator->IsTriggerArmed(Push));
    host.Frame(0.1f);
    EXPECT_EQ(animator->CurrentStateName(), "Push");
    EXPECT_FALSE(animator->IsTriggerArmed(Push)) << "one transition consumed it: nothing left to fire again";
    host.Frames(10, 0.1f);
    EXPECT_EQ(animator->CurrentStateName(), "Idle");
}

TEST_F(AnimControllerTest, TheNameFormGoesThroughTheIdForm) {
    // Set by name first and by id second: the second call can disarm the first only if both forms
    // share one memory.
    controller->SetTrigger("Die");
    controller->SetTrigger(GetPushed);
    EXPECT_FALSE(animator->IsTriggerArmed("Die")) << "remembered by its id";
    EXPECT_TRUE(animator->IsTriggerArmed(GetPushed));
}

TEST_F(AnimControllerTest, ParametersPassStraightThroughAndLeaveTheRememberedTriggerAlone) {
    controller->SetTrigger(Die);
    controller->SetParam("Move", 0.8f);
    // Level and Eating are not declared in CharacterGraph, yet the animator stores them and gives
    // them back. The three calls cover the float, the int and the bool form.
    controller->SetParam("Level", 3);
    controller->SetParam("Eating", true);
    animator->SetFloat("MoveSpeedCoef", 2.0f);  // game code may also write the animator directly
    EXPECT_FLOAT_EQ(animator->GetFloat("Move"), 0.8f);
    EXPECT_EQ(animator->GetInteger("Level"), 3);
    EXPECT_TRUE(animator->GetBool("Eating"));
    EXPECT_TRUE(animator->IsTriggerArmed(Die));
    // Had one of the parameter calls overwritten the remembered trigger, Die would stay armed
    // after this.
    controller->SetTrigger(GetPushed);
    EXPECT_FALSE(animator->IsTriggerArmed(Die)) << "Die is still the one remembered";
}

TEST_F(AnimControllerTest, TheRememberedTriggerIsNotCopiedWithTheCharacter) {
    controller->SetTrigger(Die);
    AnimController* copy = Instantiate(*controller);
    Animator* copied = copy->GetAnimator();
    ASSERT_TRUE(copied);
    ASSERT_NE(copied, animator) << "the reference moves to the copy's own animator";
    // This is the trap: had the remembered Die been copied along, setting Push on the copy would
    // disarm it.
    copied->SetTrigger(Die);  // armed on the copy by someone else
    copy->SetTrigger(Push);
    EXPECT_TRUE(copied->IsTriggerArmed(Die)) << "the copy has set no trigger of its own yet";
}

TEST_F(AnimControllerTest, AGoneAnimatorIsLeftAlone) {
    // With no animator both calls have to return quietly. The old animator is still alive, so the
    // check can show that nothing reaches it any more.
    controller->SetAnimator(nullptr);
    controller->SetTrigger(Die);
    controller->SetParam("Move", 1.0f);
    EXPECT_FALSE(animator->IsTriggerArmed(Die));
}

// ---- AnimationTrigger and data -----------------------------------------------------------------------

TEST_F(AnimControllerTest, AnAnimationTriggerFiresItsTriggerOnceAtCreation) {
    // Inside the batch the creation step of the new component is held back until EndBatch, which
    // gives time to fill in its animator and trigger. The check before EndBatch shows that nothing
    // has fired yet.
    host.World().BeginBatch();
    SceneObject* screen = SceneObject::Create("ResultView");
    auto* a = screen->AddComponent<Animator>();
    a->SetGraph(CharacterGraph());
    auto* fire = screen->AddComponent<AnimationTrigger>();
    fire->animator = a;
    fire->trigger = "Push";
    EXPECT_FALSE(a->IsTriggerArmed(Push));
    host.World().EndBatch();
    EXPECT_TRUE(a->IsTriggerArmed(Push));
    host.Frame(0.1f);
    EXPECT_EQ(a->CurrentStateName(), "Push");
    host.Frames(10, 0.1f);
    EXPECT_EQ(a->CurrentStateName(), "Idle") << "fired once, not every frame";
}

TEST_F(AnimControllerTest, BothComponentsTakeTheirAnimatorFromSceneData) {
    TempDir dir;
    DataLoader loader{dir / "data"};
    std::vector<LoadError> errors;
    Scene* scene = host.World().NewScene(7, "Side", true);
    // A single dot as a reference stands for the component on the same object, as the checks below
    // confirm for both objects.
    ASSERT_TRUE(loader.BuildSceneFromText(R"(
scene: Side
objects:
  - name: Character
    components:
      - {type: Animator}
      - {type: AnimController, _animator: .}
  - name: Banner
    components:
      - {type: Animator}
      - {type: AnimationTrigger, animator: ., trigger: Show}
)",
                                          "data/scenes/Side.yaml", *scene, errors))
        << (errors.empty() ? "" : errors.front().ToString());
    auto roots = scene->RootObjects();
    EXPECT_EQ(roots.at(0)->GetComponent<AnimController>()->GetAnimator(),
              roots.at(0)->GetComponent<Animator>());
    // Banner's animator has no graph, so nothing consumes Show and it can still be seen armed.
    EXPECT_TRUE(roots.at(1)->GetComponent<Animator>()->IsTriggerArmed("Show"));
}

TEST_F(AnimControllerTest, ADataControllerWithoutItsAnimatorIsAnError) {
    TempDir dir;
    DataLoader loader{dir / "data"};
    std::vector<LoadError> errors;
    Scene* scene = host.World().NewScene(7, "Side", true);
    // The controller is given without its _animator field. The build must report failure, and its
    // first error must name that field.
    EXPECT_FALSE(loader.BuildSceneFromText(
        "scene: Side\nobjects:\n  - name: C\n    components: [{type: AnimController}]\n",
        "data/scenes/Side.yaml", *scene, errors));
    ASSERT_FALSE(errors.empty());
    EXPECT_EQ(errors.front().field, "_animator");
}

}  // namespace
