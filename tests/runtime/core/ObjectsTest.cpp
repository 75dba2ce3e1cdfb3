// Destruction, checked references, hierarchy and lookups.
#include <gtest/gtest.h>

#include "CoreProbes.h"
#include "platform/Registry.h"
#include "runtime/core/Host.h"

namespace {

class Objects : public ::testing::Test {
protected:
    void SetUp() override { StepLog().clear(); }
    Host host{HostOptions::Headless()};
};

Probe* MakeProbe(const char* label, Transform* parent = nullptr) {
    Probe* p = SceneObject::Create(label, parent)->AddComponent<Probe>();
    p->label = label;
    return p;
}

TEST_F(Objects, DestroyTakesEffectAtTheEndOfTheFrameForTheWholeSubtree) {
    Probe* root = MakeProbe("root");
    Probe* child = MakeProbe("child", &root->GetTransform());
    Ref<Probe> rootRef = root, childRef = child;
    Ref<SceneObject> objectRef = &child->GetSceneObject();
    host.Frame(0.02f);
    StepLog().clear();

    Destroy(&root->GetSceneObject());
    EXPECT_TRUE(rootRef) << "still there until the frame ends";
    host.Frame(0.02f);
    EXPECT_FALSE(rootRef);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(objectRef);
    EXPECT_EQ(FindObjectOfType<Probe>(), nullptr) << "destroyed objects leave the lookups";
    const std::vector<std::string> expected = {"root:physics", "child:physics", "root:frame",
                                               "child:frame",  "root:after",    "child:after",
                                               "root:destroy", "child:destroy"};
    EXPECT_EQ(StepLog(), expected) << "destruction steps run after the frame, parent first";
    EXPECT_THROW((void)rootRef->label, std::logic_error) << "using a gone reference is an error, not a crash";
}

TEST_F(Objects, DelayedAndImmediateDestruction) {
    Probe* later = MakeProbe("later");
    Probe* now = MakeProbe("now");
    Ref<Probe> laterRef = later, nowRef = now;
    Destroy(&later->GetSceneObject(), 0.1f);
    DestroyImmediate(&now->GetSceneObject());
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
    Probe* saved = MakeProbe("saved", &root->GetTransform());
    Probe* lost = MakeProbe("lost", &root->GetTransform());
    Ref<Probe> savedRef = saved, lostRef = lost;
    DestroyImmediate(root);
    EXPECT_TRUE(savedRef);
    EXPECT_FALSE(lostRef);
    EXPECT_EQ(saved->GetTransform().Parent(), nullptr);
    host.Frame(0.02f);
    EXPECT_EQ(saved->physicsSteps, 1) << "the rescued object goes on living";
}

TEST_F(Objects, AReferenceToAReusedSlotStillReadsNone) {
    Ref<Probe> old = MakeProbe("old");
    DestroyImmediate(&old.Get()->GetSceneObject());
    host.Frame(0.02f);  // frees the memory and the slot
    for (int i = 0; i < 8; ++i) MakeProbe("new");
    EXPECT_FALSE(old);
    EXPECT_EQ(old.Get(), nullptr);
}

TEST_F(Objects, ReparentingKeepsWorldOrLocalPlacement) {
    SceneObject* parent = SceneObject::Create("parent");
    parent->GetTransform().SetLocalPosition({10, 0, 0});
    parent->GetTransform().SetLocalRotation(Quat::Euler(0, 90, 0));
    parent->GetTransform().SetLocalScale({2, 2, 2});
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
    for (Transform* under : {&parent->GetTransform(), static_cast<Transform*>(nullptr)}) {
        Transform& atOnce = SceneObject::Create("atOnce", under)->GetTransform();
        Transform& inTurn = SceneObject::Create("inTurn", under)->GetTransform();
        atOnce.SetPositionAndRotation(position, rotation);
        inTurn.SetPosition(position);
        inTurn.SetRotation(rotation);
        EXPECT_EQ(atOnce.LocalPosition(), inTurn.LocalPosition()) << (under ? "child" : "root");
        const Quat a = atOnce.LocalRotation(), b = inTurn.LocalRotation();
        EXPECT_TRUE(a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w) << (under ? "child" : "root");
        EXPECT_NEAR((atOnce.Position() - position).Length(), 0.0f, 1e-5f);
        EXPECT_NEAR((atOnce.Forward() - rotation * Vec3::Forward()).Length(), 0.0f, 1e-5f);
    }
}

TEST_F(Objects, ReparentingRefusesALoop) {
    SceneObject* a = SceneObject::Create("a");
    SceneObject* b = SceneObject::Create("b", &a->GetTransform());
    a->GetTransform().SetParent(&b->GetTransform());
    EXPECT_EQ(a->GetTransform().Parent(), nullptr);
    EXPECT_EQ(b->GetTransform().Parent(), &a->GetTransform());
}

TEST_F(Objects, LookupsFindDerivedTypesAndRespectActivity) {
    MakeProbe("plain");
    SceneObject* early = SceneObject::Create("early");
    early->AddComponent<EarlyProbe>();
    early->SetActive(false);
    EXPECT_EQ(FindObjectsOfType<Probe>().size(), 1u);
    EXPECT_EQ(FindObjectsOfType<Probe>(true).size(), 2u);
    EXPECT_EQ(FindObjectOfType<EarlyProbe>(), nullptr);
    EXPECT_NE(FindObjectOfType<EarlyProbe>(true), nullptr);
}

TEST_F(Objects, ComponentsInChildrenComeDepthFirstParentBeforeChildren) {
    Probe* root = MakeProbe("root");
    Probe* a = MakeProbe("a", &root->GetTransform());
    MakeProbe("a1", &a->GetTransform());
    Probe* b = MakeProbe("b", &root->GetTransform());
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
    EXPECT_EQ(b->GetSceneObject().GetComponentInChildren<Probe>(), nullptr);
}

class Keeper final : public Component, public Singleton<Keeper> {
public:
    static void Describe(TypeBuilder<Keeper>&) {}
};
REGISTER_COMPONENT(Keeper);

TEST_F(Objects, ASingletonIsCachedAndLookedUpAgainOnceDestroyed) {
    EXPECT_EQ(Keeper::Instance(), nullptr);
    SceneObject* first = SceneObject::Create("first");
    Keeper* k1 = first->AddComponent<Keeper>();
    EXPECT_EQ(Keeper::Instance(), k1);
    SceneObject* second = SceneObject::Create("second");
    second->AddComponent<Keeper>();
    EXPECT_EQ(Keeper::Instance(), k1) << "cached";
    DestroyImmediate(first);
    EXPECT_EQ(Keeper::Instance(), second->GetComponent<Keeper>());
}

}  // namespace
