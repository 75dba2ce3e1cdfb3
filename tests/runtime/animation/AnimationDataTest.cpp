// Animator graphs and clips as data assets, read by the real data loader, and their mistakes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Animation.h"
#include "platform/Assets.h"
#include "platform/SceneObject.h"
#include "runtime/animation/AnimationClip.h"
#include "runtime/animation/AnimatorGraph.h"
#include "runtime/core/Host.h"
#include "runtime/data/DataLoader.h"
#include "runtime/log/LogCapture.h"
#include "support/TempDir.h"
#include "support/TextData.h"

namespace {

class AnimationDataTest : public ::testing::Test, protected TextData {
protected:
    // Fixes the file path for all tests here. The base class must be named in the call, since this
    // overload hides the one that takes two arguments.
    bool LoadAssets(const std::string& yaml) { return TextData::LoadAssets(yaml, "data/assets/Anim.yaml"); }

    LogCapture log;
    Host host{HostOptions::Headless()};
};

// Each key is a time followed by the property's values, so [0.5, 0, 0, 2] puts Body at z = 2 after
// half a second. Lunge is defined inside the graph, while DataBreathe is a separate asset listed
// after the graph that uses it, so the clip reference must resolve whatever the order in the file.
constexpr const char* HeroAssets = R"(
assets:
  - kind: AnimatorGraph
    name: DataHeroGraph
    parameters:
      - {name: Push, type: trigger}
      - {name: Speed, type: float, default: 0.5}
      - {name: Fat, type: bool, default: true}
      - {name: Rank, type: int, default: 2}
    states:
      - {name: Idle, clip: DataBreathe}
      - {name: Lunge, clip: Lunge, speed: 2}
    transitions:
      - {from: any, to: Lunge, when: [{param: Push, is: trigger}, {param: Fat, is: true}]}
      - {from: Lunge, to: Idle, exitTime: 0.5}
    clips:
      - name: Lunge
        length: 0.5
        tracks:
          - {path: Body, property: localPosition, keys: [[0, 0, 0, 0], [0.5, 0, 0, 2]]}
  - kind: AnimationClip
    name: DataBreathe
    loop: true
    tracks:
      - {property: localScale, keys: [[0, 1, 1, 1], [1, 1.5, 1, 1.5]]}
)";

TEST_F(AnimationDataTest, AGraphAssetPlaysAsWritten) {
    ASSERT_TRUE(LoadAssets(HeroAssets)) << ListErrors(errors);
    auto graph = Assets::Get<AnimatorGraph>("DataHeroGraph");
    ASSERT_TRUE(graph);
    SceneObject* hero = SceneObject::Create("Hero");
    SceneObject* body = SceneObject::Create("Body", &hero->GetTransform());
    Animator* a = hero->AddComponent<Animator>();
    a->SetGraph(graph);
    // Read before any frame has run: the declared defaults are in place as soon as the graph is
    // set.
    EXPECT_FLOAT_EQ(a->GetFloat("Speed"), 0.5f);
    EXPECT_TRUE(a->GetBool("Fat"));
    EXPECT_EQ(a->GetInteger("Rank"), 2);

    // The first frame enters Idle at time 0 and the other two bring it to 0.5 s, halfway from 1 to
    // 1.5, hence 1.25.
    host.Frames(3, 0.25f);
    EXPECT_EQ(a->CurrentStateName(), "Idle");
    EXPECT_EQ(hero->GetTransform().LocalScale(), Vec3(1.25f, 1, 1.25f)) << "the clip from another asset";
    a->SetTrigger("Push");
    // This frame takes the transition and enters Lunge at time 0. The next adds 0.125 s at speed
    // 2, so the clip stands at 0.25 of its 0.5 s and Body is halfway to z = 2.
    host.Frame(0.125f);
    EXPECT_EQ(a->CurrentStateName(), "Lunge");
    host.Frame(0.125f);
    EXPECT_EQ(body->GetTransform().LocalPosition(), Vec3(0, 0, 1)) << "played at twice the speed";
}

TEST_F(AnimationDataTest, AnAnimatorInASceneFindsItsGraphByName) {
    ASSERT_TRUE(LoadAssets(HeroAssets)) << ListErrors(errors);
    // The graph assets are loaded before the scene is built, so the name in the Animator's graph
    // field has something to resolve to.
    Scene* scene = host.World().NewScene(7, "Side", true);
    ASSERT_TRUE(loader.BuildSceneFromText(R"(
scene: Side
objects:
  - name: Hero
    components: [{type: Animator, graph: DataHeroGraph}]
)",
                                          "data/scenes/Side.yaml", *scene, errors))
        << ListErrors(errors);
    // at() throws if the scene came out empty, so the test fails here instead of reading past the
    // end.
    Animator* a = scene->RootObjects().at(0)->GetComponent<Animator>();
    ASSERT_TRUE(a);
    EXPECT_EQ(a->Graph(), Assets::Get<AnimatorGraph>("DataHeroGraph"));
    EXPECT_TRUE(a->GetBool("Fat")) << "declared defaults arrive with the data field as well";
    host.Frame(0.1f);
    // The graph sets no default state, and the one entered is Idle, the first listed.
    EXPECT_EQ(a->CurrentStateName(), "Idle");
}

struct BadGraph {
    const char* what;
    const char* body;  // the graph entry after its kind and name
    int line;          // where the error points in the file (the body starts on line 4); 0: anywhere
    // Matched as a part of the reported message, so the loader may put more text around it.
    const char* message;
};

TEST_F(AnimationDataTest, MistakesInAGraphAreReportedWhereTheyAre) {
    const BadGraph cases[] = {
        {"unknown state", "    states: [{name: Idle}]\n    transitions: [{from: Idle, to: Run}]\n", 5,
         "no state named 'Run'"},
        {"undeclared parameter",
         "    states: [{name: Idle}, {name: Run}]\n"
         "    transitions:\n      - {from: Idle, to: Run, when: [{param: Move, greater: 0.1}]}\n",
         6, "parameter 'Move' is not declared"},
        {"test of the wrong kind",
         "    parameters: [{name: Push, type: trigger}]\n"
         "    states: [{name: Idle}, {name: Run}]\n"
         "    transitions:\n      - {from: Idle, to: Run, when: [{param: Push, greater: 1}]}\n",
         7, "'greater' does not apply to the trigger parameter 'Push'"},
        {"unknown clip", "    states: [{name: Idle, clip: Nothing}]\n", 4, "no clip named 'Nothing'"},
        {"unknown property",
         "    states: [{name: Idle}]\n    clips:\n      - name: Wave\n"
         "        tracks: [{property: wobble, keys: [[0, 1]]}]\n",
         7, "no animated property named 'wobble'"},
        {"key of the wrong width",
         "    states: [{name: Idle}]\n    clips:\n      - name: Wave\n"
         "        tracks: [{property: localScale, keys: [[0, 1, 1]]}]\n",
         7, "a 'localScale' key is [time, 3 values]"},
        {"no states", "    parameters: []\n", 0, "a graph needs at least one state"},
        {"unknown key", "    states: [{name: Idle}]\n    entry: Idle\n", 5,
         "unknown key 'entry' in an animator graph (it takes: kind, name, parameters, states, default, "
         "transitions, clips)"},
        {"unknown key of a state", "    states:\n      - name: Idle\n        speeed: 2\n", 6,
         "unknown key 'speeed' in a state (it takes: name, clip, speed)"},
        {"state named twice", "    states: [{name: Idle}, {name: Idle}]\n", 4, "state name 'Idle' is taken"},
        {"int default no int holds",
         "    parameters: [{name: Lives, type: int, default: 2147483648}]\n    states: [{name: Idle}]\n", 4,
         "value 2147483648 is out of range for an integer"},
    };
    for (const BadGraph& c : cases) {
        // The list belongs to the fixture, so without this the first entry checked below could be
        // left over from the previous case.
        errors.clear();
        const std::string yaml = "assets:\n  - kind: AnimatorGraph\n    name: Bad\n" + std::string(c.body);
        EXPECT_FALSE(LoadAssets(yaml)) << c.what;
        // Has to be an ASSERT, because calling front() on an empty vector is undefined.
        ASSERT_FALSE(errors.empty()) << c.what;
        // Only the first error is checked, so the mistake itself has to be reported ahead of any
        // that follow from it.
        const LoadError& e = errors.front();
        EXPECT_NE(e.message.find(c.message), std::string::npos) << c.what << ":\n" << ListErrors(errors);
        if (c.line > 0) {
            EXPECT_EQ(e.line, c.line) << c.what << ":\n" << ListErrors(errors);
        }
        // Every case uses the name Bad, so a graph registered by one failed load would show up
        // here, in that case or a later one.
        EXPECT_FALSE(Assets::Get<AnimatorGraph>("Bad")) << c.what << ": nothing is half-loaded";
    }
}

}  // namespace
