// Destruction, checked references, hierarchy and lookups.
#include <gtest/gtest.h>

#include <functional>

#include "CoreProbes.h"
#include "platform/Assets.h"
#include "platform/Registry.h"
#include "runtime/core/Host.h"

namespace {

// Exercises object lifetime, checked references, transform parenting, cached placement and
// activity, lookups and singletons, against a headless host that gtest builds anew for each test.
// Tests create objects through the static calls, usually with a labelled probe from MakeProbe, and
// drive time themselves with host.Frame, so nothing steps or is destroyed at a frame end until a
// test asks for it. Probes write "label:step" lines to the shared StepLog, which is compared where
// order matters. That log lives outside the fixture and so has to be emptied before each test
// body.
class Objects : public ::testing::Test {
protected:
    void SetUp() override { StepLog().clear(); }
    Host host{HostOptions::Headless()};
};

// The label is set only after AddComponent returns, so a step that ran inside that call would see
// the probe without it. Passing no parent makes a root object.
Probe* MakeProbe(const char* label, Transform* parent = nullptr) {
    Probe* p = SceneObject::Create(label, parent)->AddComponent<Probe>();
    p->label = label;
    return p;
}

TEST_F(Objects, DestroyTakesEffectAtTheEndOfTheFrameForTheWholeSubtree) {
    Probe* root = MakeProbe("root");
    Probe* child = MakeProbe("child", &root->GetTransform());
    // Raw pointers say nothing about whether their object is gone, so what happens to the tree is
    // watched through checked references.
    Ref<Probe> rootRef = root, childRef = child;
    Ref<SceneObject> objectRef = &child->GetSceneObject();
    // A first frame gets the starting steps out of the way. With the log cleared after it, the
    // list below holds just the frame in which the tree dies.
    host.Frame(0.02f);
    StepLog().clear();

    Destroy(&root->GetSceneObject());
    EXPECT_TRUE(rootRef) << "still there until the frame ends";
    host.Frame(0.02f);
    EXPECT_FALSE(rootRef);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(objectRef);
    EXPECT_EQ(FindObjectOfType<Probe>(), nullptr) << "destroyed objects leave the lookups";
    // Steps go phase by phase over both probes, not probe by probe. The 0.02 s frame gives one
    // physics step each, and an object waiting for destruction still gets its full last frame.
    const std::vector<std::string> expected = {"root:physics", "child:physics", "root:frame",
                                               "child:frame",  "root:after",    "child:after",
                                               "root:destroy", "child:destroy"};
    EXPECT_EQ(StepLog(), expected) << "destruction steps run after the frame, parent first";
    // The cast to void marks the value as unused on purpose; only the throw from the dereference
    // matters.
    EXPECT_THROW((void)rootRef->label, std::logic_error) << "using a gone reference is an error, not a crash";
}

TEST_F(Objects, DelayedAndImmediateDestruction) {
    Probe* later = MakeProbe("later");
    Probe* now = MakeProbe("now");
    Ref<Probe> laterRef = later, nowRef = now;
    // The delay counts down in frame time: four frames of 0.02 s reach 0.08 s, short of 0.1 s, so
    // the object is still there. The fifth frame reaches 0.1 s and takes it.
    Destroy(&later->GetSceneObject(), 0.1f);
    DestroyImmediate(&now->GetSceneObject());
    // Checked before any frame runs, which is what sets the immediate form apart from Destroy.
    EXPECT_FALSE(nowRef);
    host.Frames(4, 0.02f);
    EXPECT_TRUE(laterRef);
    host.Frame(0.02f);
    EXPECT_FALSE(laterRef);
}

TEST_F(Objects, AChildMovedOutByADestructionStepSurvives) {
    SceneObject* root = SceneObject::Create("root");
    auto* rescuer = root->AddComponent<RescuingProbe>();
    rescuer->label = "root";
    // Two children show both outcomes in one destruction: the one that the root's step moves out
    // must survive, while its sibling goes down with the tree.
    Probe* saved = MakeProbe("saved", &root->GetTransform());
    Probe* lost = MakeProbe("lost", &root->GetTransform());
    Ref<Probe> savedRef = saved, lostRef = lost;
    DestroyImmediate(root);
    EXPECT_TRUE(savedRef);
    EXPECT_FALSE(lostRef);
    // A survivor must have no link left to the destroyed root; its parent is cleared, which makes
    // it a root itself.
    EXPECT_EQ(saved->GetTransform().Parent(), nullptr);
    host.Frame(0.02f);
    // The single 0.02 s frame gives one physics step. Zero would mean it was dropped from stepping
    // during the rescue, two that it was listed twice.
    EXPECT_EQ(saved->physicsSteps, 1) << "the rescued object goes on living";
}

TEST_F(Objects, AReferenceToAReusedSlotStillReadsNone) {
    Ref<Probe> old = MakeProbe("old");
    DestroyImmediate(&old.Get()->GetSceneObject());
    host.Frame(0.02f);  // frees the memory and the slot
    // Several new probes make it likely that one takes over the freed slot. The old reference must
    // then tell the new occupant from the one it was made for, not just see that the slot is in
    // use.
    for (int i = 0; i < 8; ++i) MakeProbe("new");
    EXPECT_FALSE(old);
    EXPECT_EQ(old.Get(), nullptr);
}

TEST_F(Objects, ReparentingKeepsWorldOrLocalPlacement) {
    SceneObject* parent = SceneObject::Create("parent");
    // This parent moves, turns and scales at once, so a conversion that skips a part or applies
    // them in the wrong order gives different numbers. The 90 degree turn about y takes (x, y, z)
    // to (z, y, -x).
    parent->GetTransform().SetLocalPosition({10, 0, 0});
    parent->GetTransform().SetLocalRotation(Quat::Euler(0, 90, 0));
    parent->GetTransform().SetLocalScale({2, 2, 2});
    // Kept world: (1,2,3) less (10,0,0) is (-9,2,3), turned back (-3,2,-9), halved (-1.5,1,-4.5).
    // Kept local: (1,2,3) doubled is (2,4,6), turned (6,4,-2), moved (16,4,-2).
    const struct {
        bool keepWorld;
        Vec3 world;
        Vec3 local;
    } cases[] = {
        {true, {1, 2, 3}, {-1.5f, 1, -4.5f}},  // world stays; local re-expressed in the parent's space
        {false, {16, 4, -2}, {1, 2, 3}},       // local stays; the world follows the parent
    };
    for (const auto& c : cases) {
        SceneObject* child = SceneObject::Create("child");
        child->GetTransform().SetLocalPosition({1, 2, 3});
        child->GetTransform().SetParent(&parent->GetTransform(), c.keepWorld);
        EXPECT_EQ(child->GetTransform().Position(), c.world) << "keepWorld " << c.keepWorld;
        EXPECT_EQ(child->GetTransform().LocalPosition(), c.local) << "keepWorld " << c.keepWorld;
        // Scale and facing follow the same rule as position: with the world kept they stay as
        // before the move, otherwise the child takes on the parent's doubling and its turn from
        // forward to right.
        EXPECT_EQ(child->GetTransform().LossyScale(), c.keepWorld ? Vec3::One() : Vec3(2, 2, 2));
        EXPECT_EQ(child->GetTransform().Forward(), c.keepWorld ? Vec3::Forward() : Vec3::Right());
    }
}

// A world pose written at once lands where the position and rotation written one after the other do,
// under a parent that is moved, turned and scaled, and at the root.
TEST_F(Objects, AWorldPoseWrittenAtOnceLandsInWorldSpace) {
    SceneObject* parent = SceneObject::Create("parent");
    parent->GetTransform().SetLocalPosition({10, 0, 0});
    parent->GetTransform().SetLocalRotation(Quat::Euler(0, 90, 0));
    parent->GetTransform().SetLocalScale({2, 2, 2});
    const Vec3 position{1, 2, 3};
    const Quat rotation = Quat::Euler(0, 30, 0);
    // The null entry stands for the root case. It needs the cast because a braced list must have
    // one element type, and a bare nullptr is not a Transform*.
    for (Transform* under : {&parent->GetTransform(), static_cast<Transform*>(nullptr)}) {
        Transform& atOnce = SceneObject::Create("atOnce", under)->GetTransform();
        Transform& inTurn = SceneObject::Create("inTurn", under)->GetTransform();
        atOnce.SetPositionAndRotation(position, rotation);
        inTurn.SetPosition(position);
        inTurn.SetRotation(rotation);
        EXPECT_EQ(atOnce.LocalPosition(), inTurn.LocalPosition()) << (under ? "child" : "root");
        const Quat a = atOnce.LocalRotation(), b = inTurn.LocalRotation();
        // Local values are compared exactly, since both ways of writing must give the same result
        // to the bit. The world values below pass through the parent's transform and back, so they
        // get a small tolerance.
        EXPECT_TRUE(a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w) << (under ? "child" : "root");
        EXPECT_NEAR((atOnce.Position() - position).Length(), 0.0f, 1e-5f);
        EXPECT_NEAR((atOnce.Forward() - rotation * Vec3::Forward()).Length(), 0.0f, 1e-5f);
    }
}

TEST_F(Objects, ReparentingRefusesALoop) {
    SceneObject* a = SceneObject::Create("a");
    SceneObject* b = SceneObject::Create("b", &a->GetTransform());
    // a is already the parent of b, so accepting this would make a cycle, and a walk up the
    // parents such as WorkedOut would not end. The refusal has to leave both existing links as
    // they were.
    a->GetTransform().SetParent(&b->GetTransform());
    EXPECT_EQ(a->GetTransform().Parent(), nullptr);
    EXPECT_EQ(b->GetTransform().Parent(), &a->GetTransform());
}

TEST_F(Objects, LookupsFindDerivedTypesAndRespectActivity) {
    MakeProbe("plain");
    SceneObject* early = SceneObject::Create("early");
    early->AddComponent<EarlyProbe>();
    early->SetActive(false);
    // EarlyProbe counts as a Probe here: with its object switched off one probe is found, and
    // passing true to include inactive objects finds two.
    EXPECT_EQ(FindObjectsOfType<Probe>().size(), 1u);
    EXPECT_EQ(FindObjectsOfType<Probe>(true).size(), 2u);
    EXPECT_EQ(FindObjectOfType<EarlyProbe>(), nullptr);
    EXPECT_NE(FindObjectOfType<EarlyProbe>(true), nullptr);
}

// What the cached world placement and hierarchy flag of `t` must read, worked out from scratch.
struct Expected {
    Vec3 position;
    Vec3 scale;
    bool active = true;
};
// Walks from the object to its root using local values and own flags only, so it can't share a
// stale cache with the code under test. With locals (0,0,3), (0,2,0) and (4,0,0) from leaf to
// root, the position goes (0,0,3), (0,2,3), (4,2,3).
Expected WorkedOut(const Transform& t) {
    Expected e{t.LocalPosition(), t.LocalScale(), t.GetSceneObject().ActiveSelf()};
    for (const Transform* up = t.Parent(); up; up = up->Parent()) {
        // Order matters: the parent's scale first, then its rotation, then its offset. Position so
        // far is in this parent's space and leaves the line in the space of the next one up.
        e.position = up->LocalPosition() + up->LocalRotation() * Vec3::Scale(up->LocalScale(), e.position);
        e.scale = Vec3::Scale(up->LocalScale(), e.scale);
        // One switched-off ancestor is enough to make the result false, and nothing further up can
        // turn it back on.
        e.active = e.active && up->GetSceneObject().ActiveSelf();
    }
    return e;
}

// Placement and activity are kept between reads; every kind of change above an object must reach
// it (and its world version, which the physics sync compares), and a change elsewhere must not.
TEST_F(Objects, CachedPlacementAndActivityFollowEveryChangeAbove) {
    SceneObject* a = SceneObject::Create("a");
    SceneObject* b = SceneObject::Create("b", &a->GetTransform());
    SceneObject* c = SceneObject::Create("c", &b->GetTransform());
    SceneObject* other = SceneObject::Create("other");
    SceneObject* elsewhere = SceneObject::Create("elsewhere");
    a->GetTransform().SetLocalPosition({1, 0, 0});
    b->GetTransform().SetLocalPosition({0, 2, 0});
    c->GetTransform().SetLocalPosition({0, 0, 3});
    other->GetTransform().SetLocalPosition({-5, 0, 0});
    Transform& leaf = c->GetTransform();
    // The steps build on one another, each starting from the state the last one left, so their
    // order is part of the test. movesLeaf says whether the leaf's world version must change;
    // switching objects on or off must leave it alone.
    const struct {
        const char* change;
        std::function<void()> apply;
        bool movesLeaf;
    } steps[] = {
        {"root moved",
         [&] {
             a->GetTransform().SetLocalPosition({4, 0, 0});
         },
         true},
        {"root placed and turned",
         [&] {
             // The leaf sits at (0,2,3) in the root's space; the turn takes that to (3,2,0) and
             // the offset to (3,3,0).
             a->GetTransform().SetPositionAndRotation({0, 1, 0}, Quat::Euler(0, 90, 0));
         },
         true},
        {"middle scaled",
         [&] {
             // Scaling the middle object leaves its own position alone but doubles the leaf's
             // offset from it, so the leaf goes from (3,3,0) to (6,3,0).
             b->GetTransform().SetLocalScale({2, 2, 2});
         },
         true},
        {"another root moved",
         [&] {
             elsewhere->GetTransform().SetLocalPosition({7, 7, 7});
         },
         false},
        {"root switched off", [&] { a->SetActive(false); }, false},
        {"middle moved under another root",
         [&] { b->GetTransform().SetParent(&other->GetTransform(), false); }, true},
        {"that root switched off", [&] { other->SetActive(false); }, false},
        {"that root switched on", [&] { other->SetActive(true); }, false},
        {"leaf itself switched off and on", [&] { c->SetActive(false), c->SetActive(true); }, false},
        {"leaf taken out to the top", [&] { leaf.SetParent(nullptr, false); }, true},
        {"leaf hung under the switched-off root", [&] { leaf.SetParent(&a->GetTransform(), false); }, true},
    };
    for (const auto& step : steps) {
        (void)leaf.Position(), (void)c->ActiveInHierarchy();  // read before, so that it is cached
        // Taken after the reads above, so a version change caused by filling the cache isn't
        // mistaken for one caused by the step.
        const uint64_t version = leaf.WorldVersion();
        step.apply();
        const Expected e = WorkedOut(leaf);
        EXPECT_LT((leaf.Position() - e.position).Length(), 1e-4f) << step.change;
        EXPECT_LT((leaf.LossyScale() - e.scale).Length(), 1e-4f) << step.change;
        EXPECT_EQ(c->ActiveInHierarchy(), e.active) << step.change;
        // Checks both directions: a change above that leaves the version alone fails, and so does
        // a version that changes when the leaf was not moved.
        EXPECT_EQ(leaf.WorldVersion() != version, step.movesLeaf) << step.change;
    }
}

// A copy sets its parts' flags and links directly: an inactive part reads inactive at once.
TEST_F(Objects, ACopyOfATreeWithAnInactivePartReadsItsActivityAtOnce) {
    SceneObject* original = SceneObject::Create("original");
    SceneObject* part = SceneObject::Create("part", &original->GetTransform());
    SceneObject::Create("under", &part->GetTransform());
    part->SetActive(false);
    (void)original->GetTransform().Child(0)->Child(0)->GetSceneObject().ActiveInHierarchy();
    SceneObject* copy = Instantiate(*original);
    const SceneObject& under = copy->GetTransform().Child(0)->Child(0)->GetSceneObject();
    EXPECT_TRUE(copy->ActiveInHierarchy());
    // The object's own flag is on; it reads inactive only because of the part above it. This is
    // the first activity read on the copy's object, so no earlier read can have set it right.
    EXPECT_FALSE(under.ActiveInHierarchy());
    // Switching on the part must also reach the object below it, whose own flag isn't touched.
    copy->GetTransform().Child(0)->GetSceneObject().SetActive(true);
    EXPECT_TRUE(under.ActiveInHierarchy());
}

// The lookup list is kept up as components come and go rather than rebuilt: it must still hold
// exactly the live components of live scenes, in the order they were made.
TEST_F(Objects, LookupsKeepCreationOrderAsComponentsComeAndGo) {
    // Inactive components are included and the order is left as the lookup gives it, so the joined
    // string checks membership, order and duplicates together.
    const auto found = [] {
        std::string joined;
        for (Probe* p : FindObjectsOfType<Probe>(true)) joined += p->label + " ";
        return joined;
    };
    SceneObject* store = Templates::Create("Store");
    // Lives in the template store, so it must stay out of the results even though inactive
    // components are asked for.
    Probe* kept = MakeProbe("copy", &store->GetTransform());
    Probe* one = MakeProbe("one");
    Probe* two = MakeProbe("two");
    EXPECT_EQ(found(), "one two ");
    // Added to the oldest object but made last, so it has to come after "two".
    one->GetSceneObject().AddComponent<Probe>()->label = "late";
    EXPECT_EQ(found(), "one two late ") << "by when the component was made, not its object";
    DestroyImmediate(&two->GetSceneObject());
    EXPECT_EQ(found(), "one late ");
    Probe* three = MakeProbe("three");
    Destroy(&one->GetSceneObject());
    EXPECT_EQ(found(), "one late three ") << "a destruction takes effect at the end of the frame";
    host.Frame(0.02f);
    EXPECT_EQ(found(), "three ");

    Probe* four = MakeProbe("four");
    three->GetTransform().SetParent(&store->GetTransform());
    EXPECT_EQ(found(), "four ") << "moved into the template store";
    // Hangs below "four" now yet is listed before it: order goes by creation, not by hierarchy or
    // by when it came back to a scene.
    three->GetTransform().SetParent(&four->GetTransform());
    EXPECT_EQ(found(), "three four ") << "back in a scene, in its place";
    DestroyImmediate(&three->GetSceneObject());

    // A kept copy taken again is found once, as the newest.
    EXPECT_EQ(kept->label, "copy");
    SceneObject* copy = Instantiate(*store);
    EXPECT_EQ(found(), "four copy ");
    Destroy(copy);
    host.Frame(0.02f);
    // The rest depends on the destroyed copy being held for reuse, so the test stops here if it
    // isn't.
    ASSERT_EQ(host.World().KeptCopies(), 1u);
    // No lookup in between (a probe looks up when created): the list must not keep the copy's old
    // place until it is taken again.
    Instantiate(*store);
    EXPECT_EQ(found(), "four copy ");
}

TEST_F(Objects, ComponentsInChildrenComeDepthFirstParentBeforeChildren) {
    Probe* root = MakeProbe("root");
    Probe* a = MakeProbe("a", &root->GetTransform());
    MakeProbe("a1", &a->GetTransform());
    Probe* b = MakeProbe("b", &root->GetTransform());
    // Only b is switched off. b1 keeps its own flag on and must still be skipped with its parent,
    // while c, a later sibling, is still reached.
    b->GetSceneObject().SetActive(false);
    MakeProbe("b1", &b->GetTransform());
    MakeProbe("c", &root->GetTransform());
    auto labels = [&](bool includeInactive) {
        std::vector<Probe*> found;
        root->GetSceneObject().GetComponentsInChildren(found, includeInactive);
        std::string joined;
        for (Probe* p : found) joined += p->label + " ";
        return joined;
    };
    EXPECT_EQ(labels(false), "root a a1 c ");
    EXPECT_EQ(labels(true), "root a a1 b b1 c ");
    // The search starts at the object itself, and without the inactive flag neither b nor the b1
    // below it qualifies.
    EXPECT_EQ(b->GetSceneObject().GetComponentInChildren<Probe>(), nullptr);
}

// Passing its own type to Singleton gives Keeper an Instance of its own. Nothing here stops a
// second Keeper from being made, which the test below relies on.
class Keeper final : public Component, public Singleton<Keeper> {
public:
    static void Describe(TypeBuilder<Keeper>&) {}
};
REGISTER_COMPONENT(Keeper);

TEST_F(Objects, ASingletonIsCachedAndLookedUpAgainOnceDestroyed) {
    // Asked before any Keeper exists: the empty answer must not stick, or the next lookup would
    // miss k1.
    EXPECT_EQ(Keeper::Instance(), nullptr);
    SceneObject* first = SceneObject::Create("first");
    Keeper* k1 = first->AddComponent<Keeper>();
    EXPECT_EQ(Keeper::Instance(), k1);
    SceneObject* second = SceneObject::Create("second");
    second->AddComponent<Keeper>();
    EXPECT_EQ(Keeper::Instance(), k1) << "cached";
    DestroyImmediate(first);
    // The cached k1 is gone, so Instance must notice that and search again, which leads to the
    // second Keeper rather than to null or the old pointer.
    EXPECT_EQ(Keeper::Instance(), second->GetComponent<Keeper>());
}

}  // namespace
