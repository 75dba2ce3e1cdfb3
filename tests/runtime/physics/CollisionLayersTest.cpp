// Collision layers and the layer-pair table, on real Bullet: colliders on an ignored pair of layers
// neither push each other nor report each other.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "PhysicsScene.h"
#include "runtime/log/LogCapture.h"
#include "support/TextData.h"

namespace physics_test {
namespace {

// Puts colliders on named layers, lists the pairs that ignore each other in a CollisionLayers
// component, and checks what is pushed and what the probes hear. The thrown-box cases set table
// and layers before the first step. The layer-change tests alter them while bodies touch or
// between two passes of a wall, so the engine has to sort out existing pairs again. The data tests
// build a scene from YAML text and check either the loaded table and layers or the single error
// for a malformed pair.
CollisionLayers* MakeTable(std::vector<LayerPair> pairs) {
    auto* table = SceneObject::Create("Layers")->AddComponent<CollisionLayers>();
    table->SetIgnoredPairs(std::move(pairs));
    return table;
}

// A small box body on `layer`, without gravity.
Made MakeBoxBody(const char* name, Vec3 position, const std::string& layer, bool trigger = false) {
    SceneObject* o = SceneObject::Create(name);
    o->GetTransform().SetPosition(position);
    auto* body = o->AddComponent<Rigidbody>();
    body->SetUseGravity(false);
    auto* box = o->AddComponent<BoxCollider>();
    box->SetSize({0.4f, 0.4f, 0.4f});
    box->SetIsTrigger(trigger);
    box->SetLayer(layer);
    // The members are filled in the order object, body, collider, probe. The probe is added last,
    // once the box already has its size, trigger flag and layer.
    return {o, body, box, o->AddComponent<ContactProbe>()};
}

struct ThrowCase {
    const char* name;
    const char* capsuleLayer;
    const char* boxLayer;
    // An empty list still creates a table, one that ignores nothing.
    std::vector<LayerPair> ignored;
    bool boxIsTrigger;
    // True when the pair must report itself. A solid pair must then also push the capsule, while a
    // trigger pair reports without pushing.
    bool meet;
};

void PrintTo(const ThrowCase& c, std::ostream* out) {
    *out << c.name;
}

class ThrownFromInside : public PhysicsTest, public ::testing::WithParamInterface<ThrowCase> {};

// A box starts inside a resting capsule and flies out sideways, as dropped food leaves a character.
TEST_P(ThrownFromInside, PushesAndReportsOnlyOnACollidingPairOfLayers) {
    const ThrowCase& c = GetParam();
    MakeTable(c.ignored);
    const Made capsule = MakeCapsuleBody("Capsule", {0, 1, 0});
    capsule.collider->SetLayer(c.capsuleLayer);
    const Made box = MakeBoxBody("Box", {0.1f, 1, 0}, c.boxLayer, c.boxIsTrigger);
    // Forty frames at speed 6 cover 4.8, so the box has long left the capsule if nothing holds it
    // back.
    box.body->SetVelocity({6, 0, 0});
    host.PhysicsFrames(40);

    const Vec3 moved = capsule.object->GetTransform().Position() - Vec3{0, 1, 0};
    const std::string begin = c.boxIsTrigger ? "enter" : "begin";
    if (c.meet) {
        EXPECT_EQ(capsule.probe->Count(begin), 1);
        EXPECT_EQ(box.probe->Count(begin), 1);
        if (!c.boxIsTrigger) {
            EXPECT_GT(moved.Length(), 0.01f);
        }
        return;
    }
    // No event of either kind may be heard, and the comparisons below are exact: a pair that is
    // filtered out adds no impulse at all, so capsule and box keep the very values they started
    // with.
    EXPECT_TRUE(capsule.probe->heard.empty());
    EXPECT_TRUE(box.probe->heard.empty());
    EXPECT_EQ(capsule.body->Velocity(), Vec3::Zero());
    EXPECT_EQ(moved, Vec3::Zero());
    EXPECT_EQ(box.body->Velocity(), Vec3(6, 0, 0));
}

// The order within a pair does not matter, so both spellings of the first pair separate the two. A
// pair applies only when both its names match: DroppedFood with Wall leaves DroppedFood against
// Character colliding.
INSTANTIATE_TEST_SUITE_P(
    Layers, ThrownFromInside,
    ::testing::Values(
        ThrowCase{"IgnoredPair", "Character", "DroppedFood", {{"DroppedFood", "Character"}}, false, false},
        ThrowCase{"IgnoredPairWrittenTheOtherWayRound",
                  "Character",
                  "DroppedFood",
                  {{"Character", "DroppedFood"}},
                  false,
                  false},
        ThrowCase{"IgnoredTriggerReportsNothing",
                  "Character",
                  "DroppedFood",
                  {{"DroppedFood", "Character"}},
                  true,
                  false},
        ThrowCase{"LayerIgnoringItself", "Food", "Food", {{"Food", "Food"}}, false, false},
        ThrowCase{"UnsetLayerIsDefault", "", "Default", {{"Default", "Default"}}, false, false},
        ThrowCase{"OtherPairListed", "Character", "DroppedFood", {{"DroppedFood", "Wall"}}, false, true},
        ThrowCase{"LayerAgainstItselfCollides", "Food", "Food", {{"Food", "Character"}}, false, true},
        ThrowCase{"NoTableDefaultLayers", "Default", "Default", {}, false, true},
        ThrowCase{"TriggerOnCollidingLayers", "Character", "DroppedFood", {}, true, true}),
    CaseName());

using LayerChanges = PhysicsTest;

// A body resting inside a trigger zone: each change of a layer or of the table separates or joins
// the pair at once, with a leave or an enter, and never a stale stay.
TEST_F(LayerChanges, SeparateAndJoinPairsThatAlreadyTouch) {
    const Made zone = MakeStaticBox("Zone", {0, 1, 0}, {4, 4, 4}, true);
    zone.collider->SetLayer("Zone");
    const Made c = MakeCapsuleBody("C", {0, 1, 0});
    host.PhysicsFrames(3);
    ASSERT_EQ(c.probe->Count("enter"), 1);

    struct Step {
        const char* what;
        std::function<void()> change;
        // The state expected after the change, not whether the change alters it; the loop compares
        // it with the previous step's state.
        bool touching;
    };
    // Captured by reference, because the first step fills it in and the third and fourth use it.
    // The steps build on each other and work only in this order.
    CollisionLayers* table = nullptr;
    const std::vector<Step> steps{
        {"table ignores the pair",
         [&] {
             table = MakeTable({{"Zone", "Default"}});
         },
         false},
        {"body moves to another layer", [&] { c.collider->SetLayer("Character"); }, true},
        {"table lists the new layer too",
         [&] {
             table->SetIgnoredPairs({{"Zone", "Default"}, {"Character", "Zone"}});
         },
         false},
        {"table goes", [&] { DestroyImmediate(&table->GetSceneObject()); }, true},
        {"zone's layer ignores itself only",
         [&] {
             MakeTable({{"Zone", "Zone"}});
         },
         true},
    };
    // Starts as true because the three frames above have already produced the first enter.
    bool touching = true;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        // Clearing before the change makes the counts below belong to this step alone.
        c.probe->Clear();
        s.change();
        host.PhysicsFrames(5);
        const std::string edge = s.touching ? "enter" : "leave";
        EXPECT_EQ(c.probe->Count(edge), s.touching == touching ? 0 : 1);
        // The frame that reports an enter reports no stay, so five frames give four stays after a
        // join, five when the pair was touching all along, and none after a separation.
        EXPECT_EQ(c.probe->Count("stay"), s.touching ? (s.touching == touching ? 5 : 4) : 0);
        touching = s.touching;
    }
}

// A body whose two solid colliders sit on different layers: the one on an ignored layer passes
// through a wall, while the other still collides with it.
TEST_F(LayerChanges, EachColliderOfABodyKeepsItsOwnLayer) {
    MakeTable({{"Ghost", "Wall"}});
    const Made wall = MakeStaticBox("Wall", {2, 0, 0}, {0.5f, 1, 2});
    wall.collider->SetLayer("Wall");
    SceneObject* mover = SceneObject::Create("Mover");
    auto* body = mover->AddComponent<Rigidbody>();
    body->SetUseGravity(false);
    // The wall meets the ghost sphere away from the body's middle, as the shell sits 3 to the
    // side. Without the freeze the hit would turn the body and the distances below would not hold.
    body->SetFreezeRotation(true, true, true);
    SceneObject* ghost = SceneObject::Create("Ghost", &mover->GetTransform());
    auto* ghostSphere = ghost->AddComponent<SphereCollider>();
    ghostSphere->SetLayer("Ghost");
    SceneObject* shell = SceneObject::Create("Shell", &mover->GetTransform());
    shell->GetTransform().SetLocalPosition({0, 0, 3});
    shell->AddComponent<SphereCollider>();  // Default, and passes beside the wall
    body->SetVelocity({5, 0, 0});
    // Forty frames at speed 5 cover 4, well past the wall's far face at 2.25. The shell spans z
    // from 2.5 to 3.5 and the wall ends at z 1, so only the ghost could hit it.
    host.PhysicsFrames(40);

    EXPECT_GT(mover->GetTransform().Position().x, 3.5f);  // the ghost passed the wall
    EXPECT_TRUE(wall.probe->heard.empty());

    // Moved to a layer that collides with the wall, it stops there on the way back.
    ghostSphere->SetLayer("Default");
    body->SetVelocity({-5, 0, 0});
    host.PhysicsFrames(40);
    // Unhindered, the way back would end near x 0. The far face at 2.25 and the radius of 0.5 stop
    // the body near 2.75 instead.
    EXPECT_GT(mover->GetTransform().Position().x, 2.5f);
    EXPECT_EQ(wall.probe->Count("begin"), 1);
    ASSERT_NE(wall.probe->Last("begin"), nullptr);
    EXPECT_EQ(wall.probe->Last("begin")->report.otherCollider, ghostSphere);
}

class LayerData : public PhysicsTest, protected TextData {
protected:
    bool Build(const std::string& yaml) {
        Scene* scene = host.World().NewScene(3, "Main", true);
        // The text comes from the argument; the path is the name under which errors are listed,
        // and the refusal test looks for it.
        return loader.BuildSceneFromText(yaml, "data/scenes/Main.yaml", *scene, errors);
    }
    LogCapture log;
};

// The example of data/README.md, with a character beside it.
TEST_F(LayerData, TableAndLayersLoadFromData) {
    ASSERT_TRUE(Build(R"(
scene: Main
objects:
  - name: Physics
    components:
      - type: CollisionLayers
        ignoredPairs: [[DroppedFood, Character]]   # each pair is [A, B]
  - name: Carrier
    components:
      - {type: SphereCollider, radius: 0.3, layer: DroppedFood}
  - name: Character
    components:
      - {type: CapsuleCollider}
)")) << Listing();
    const auto* table = FindObjectOfType<CollisionLayers>();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->IgnoredPairs(), (std::vector<LayerPair>{{"DroppedFood", "Character"}}));
    EXPECT_EQ(FindObjectOfType<SphereCollider>()->Layer(), "DroppedFood");
    // The character's collider has no layer in the data, so it must come out as Default.
    EXPECT_EQ(FindObjectOfType<CapsuleCollider>()->Layer(), "Default");
}

struct BadPair {
    const char* name;
    // YAML text placed as it is after the ignoredPairs key, so the row decides the whole shape of
    // the value.
    const char* pairs;
};

void PrintTo(const BadPair& c, std::ostream* out) {
    *out << c.pairs;
}

class BadLayerPair : public LayerData, public ::testing::WithParamInterface<BadPair> {};

TEST_P(BadLayerPair, IsRefusedWhereItIsWritten) {
    EXPECT_FALSE(Build(std::string(R"(
scene: Main
objects:
  - name: Physics
    components:
      - type: CollisionLayers
        ignoredPairs: )") +
                       GetParam().pairs + "\n"));
    // Exactly one error: a bad pair must not set off further ones.
    ASSERT_EQ(errors.size(), 1u) << Listing();
    EXPECT_NE(Listing().find("[CollisionLayers.ignoredPairs]: expected a pair of layer names [A, B]"),
              std::string::npos)
        << Listing();
    EXPECT_NE(Listing().find("Main.yaml:7:"), std::string::npos) << Listing();
    // The refused table must not be left in the scene without its pairs.
    EXPECT_EQ(FindObjectOfType<CollisionLayers>(), nullptr);
}

// The rows are one name, three names, a bare name where a pair belongs, a pair with an empty name,
// and a pair whose second entry is itself a list.
INSTANTIATE_TEST_SUITE_P(Pairs, BadLayerPair,
                         ::testing::Values(BadPair{"One", "[[Food]]"}, BadPair{"Three", "[[A, B, C]]"},
                                           BadPair{"NotAList", "[Food]"}, BadPair{"Empty", "[[A, '']]"},
                                           BadPair{"Nested", "[[A, [B]]]"}),
                         CaseName());

}  // namespace
}  // namespace physics_test
