// Templates and cloning.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "CoreProbes.h"
#include "platform/Assets.h"
#include "platform/Physics.h"
#include "runtime/core/Host.h"
#include "runtime/physics/PhysicsWorld.h"

namespace {

class Templates_ : public ::testing::Test {
protected:
    void SetUp() override {
        StepLog().clear();
        // A template "Pair": root probe pointing at its child, at itself and at an outside object.
        outside = SceneObject::Create("outside");
        root = Templates::Create("Pair");
        root->GetTransform().SetLocalPosition({1, 0, 0});
        root->GetTransform().SetLocalScale({2, 2, 2});
        rootProbe = root->AddComponent<Probe>();
        rootProbe->label = "root";
        rootProbe->number = 7;
        SceneObject* child = SceneObject::Create("child", &root->GetTransform());
        child->GetTransform().SetLocalPosition({0, 1, 0});
        childProbe = child->AddComponent<Probe>();
        childProbe->label = "child";
        rootProbe->target = child;
        rootProbe->peer = rootProbe;
        rootProbe->targets = {child, outside};
        childProbe->peer = rootProbe;
    }
    Host host{HostOptions::Headless()};
    SceneObject* outside = nullptr;
    SceneObject* root = nullptr;
    Probe* rootProbe = nullptr;
    Probe* childProbe = nullptr;
};

TEST_F(Templates_, ATemplateTakesNoStepsAndIsNotFound) {
    host.Frame(0.02f);
    EXPECT_TRUE(StepLog().empty());
    EXPECT_EQ(FindObjectOfType<Probe>(true), nullptr);
    EXPECT_EQ(Templates::Find("Pair"), root);
}

TEST_F(Templates_, ACloneCopiesFieldsAndPointsInnerReferencesAtItsOwnParts) {
    Probe* copy = Instantiate(*rootProbe, Vec3(5, 0, 0), Quat::Identity());
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, rootProbe);
    EXPECT_EQ(copy->label, "root");
    EXPECT_EQ(copy->number, 7);
    SceneObject* copyChild = &copy->GetTransform().Child(0)->GetSceneObject();
    EXPECT_EQ(copy->target.Get(), copyChild);
    EXPECT_EQ(copy->peer.Get(), copy);
    ASSERT_EQ(copy->targets.size(), 2u);
    EXPECT_EQ(copy->targets[0].Get(), copyChild);
    EXPECT_EQ(copy->targets[1].Get(), outside) << "a reference out of the tree stays as it was";
    EXPECT_EQ(copyChild->GetComponent<Probe>()->peer.Get(), copy);
    EXPECT_EQ(copy->GetTransform().Position(), Vec3(5, 0, 0));
    EXPECT_EQ(copyChild->GetTransform().Position(), Vec3(5, 2, 0)) << "the child keeps its local placement";
    for (Probe* p : {copy, copyChild->GetComponent<Probe>()}) EXPECT_EQ(p->peersFoundAtCreation, 2);
}

TEST_F(Templates_, CloningUnderAParentKeepsTheTemplatesWorldPlacementOrItsLocalOne) {
    SceneObject* parent = SceneObject::Create("parent");
    parent->GetTransform().SetLocalPosition({0, 0, 10});
    parent->GetTransform().SetLocalScale({4, 4, 4});
    SceneObject* keepWorld = Instantiate(*root, &parent->GetTransform(), true);
    EXPECT_EQ(keepWorld->GetTransform().Position(), Vec3(1, 0, 0));
    EXPECT_EQ(keepWorld->GetTransform().LossyScale(), Vec3(2, 2, 2));
    SceneObject* takeLocal = Instantiate(*root, &parent->GetTransform(), false);
    EXPECT_EQ(takeLocal->GetTransform().LocalPosition(), Vec3(1, 0, 0));
    EXPECT_EQ(takeLocal->GetTransform().Position(), Vec3(4, 0, 10));
    EXPECT_EQ(takeLocal->GetTransform().LossyScale(), Vec3(8, 8, 8));
    EXPECT_EQ(takeLocal->GetScene(), parent->GetScene());
}

TEST_F(Templates_, ALiveObjectClonesTheSameWayWithFreshState) {
    Probe* live = Instantiate(*rootProbe);
    host.Frames(3, 0.02f);
    Probe* copy = Instantiate(*live);
    EXPECT_EQ(copy->physicsSteps, 0) << "state that is not a data field starts from the defaults";
    EXPECT_EQ(copy->number, 7);
}

// What a copy is when made: its fields, inner references, steps and placement.
struct CopyState {
    std::string label;
    int number;
    bool targetIsItsChild;
    bool peerIsItself;
    bool firstTargetIsItsChild;
    int physicsSteps;
    int peersFoundAtCreation;
    Vec3 position;
    Vec3 childPosition;
    bool operator==(const CopyState&) const = default;
};

CopyState StateOf(const Probe& p) {
    const SceneObject* child = &p.GetTransform().Child(0)->GetSceneObject();
    return {p.label,
            p.number,
            p.target.Get() == child,
            p.peer.Get() == &p,
            !p.targets.empty() && p.targets[0].Get() == child,
            p.physicsSteps,
            p.peersFoundAtCreation,
            p.GetTransform().Position(),
            child->GetTransform().Position()};
}

// A destroyed copy of a template is kept and made into the next copy: the reuse must not show.
TEST_F(Templates_, AReusedCopyIsTheSameAsAFreshOneAndHearsNothingFromItsOldLife) {
    Probe* first = Instantiate(*rootProbe, Vec3(5, 0, 0), Quat::Identity());
    const CopyState fresh = StateOf(*first);
    const Ref<Probe> old = first;
    const Ref<SceneObject> oldChild = &first->GetTransform().Child(0)->GetSceneObject();
    // Its old life: changed fields, steps taken, a call due later, and moved.
    first->label = "changed";
    first->number = 99;
    first->targets.clear();
    first->Invoke(&Probe::Late, 0.5f);
    host.Frames(3, 0.02f);
    first->GetTransform().SetLocalPosition({9, 9, 9});
    Destroy(&first->GetSceneObject());
    host.Frame(0.02f);
    ASSERT_EQ(host.World().KeptCopies(), 1u);

    StepLog().clear();
    Probe* second = Instantiate(*rootProbe, Vec3(5, 0, 0), Quat::Identity());
    EXPECT_EQ(host.World().KeptCopies(), 0u) << "the kept copy was taken";
    EXPECT_EQ(second, first) << "the same memory, made new";
    EXPECT_FALSE(old) << "references to the old copy read as none";
    EXPECT_FALSE(oldChild);
    EXPECT_EQ(StateOf(*second), fresh);
    EXPECT_EQ(StepLog(), (std::vector<std::string>{"root:create", "child:create"}));
    host.Frames(40, 0.02f);  // past the call the old life scheduled
    EXPECT_EQ(std::count(StepLog().begin(), StepLog().end(), "root:late"), 0);
    // A copy made while none is kept is a plain new one, alike in every way (it finds the second
    // copy's two probes as well as its own).
    Probe* third = Instantiate(*rootProbe, Vec3(5, 0, 0), Quat::Identity());
    CopyState alike = fresh;
    alike.peersFoundAtCreation = 4;
    EXPECT_EQ(StateOf(*third), alike);
}

// Copies made ready before play are built unseen, and the copies made later take them.
TEST_F(Templates_, CopiesMadeReadyRunNoStepAndServeTheCopiesMadeLater) {
    const size_t objects = host.World().ObjectCount();
    ReadyCopies(*root, 2);
    ReadyCopies(*root, 1);     // as many wait already: nothing more is built
    ReadyCopies(*outside, 4);  // not a template: nothing to do
    host.Frame(0.02f);
    EXPECT_TRUE(StepLog().empty()) << "no step of a ready copy runs";
    EXPECT_EQ(FindObjectOfType<Probe>(true), nullptr) << "nothing finds them";
    EXPECT_EQ(host.World().ObjectCount(), objects);
    ASSERT_EQ(host.World().KeptCopies(), 2u);

    std::vector<Probe*> copies;
    for (size_t kept = 2; kept-- > 0;) {
        copies.push_back(Instantiate(*rootProbe, Vec3(5, 0, 0), Quat::Identity()));
        EXPECT_EQ(host.World().KeptCopies(), kept);
    }
    copies.push_back(Instantiate(*rootProbe, Vec3(5, 0, 0), Quat::Identity()));  // built new
    EXPECT_EQ(host.World().ObjectCount(), objects + 3 * 2);
    EXPECT_EQ(std::count(StepLog().begin(), StepLog().end(), "root:create"), 3);
    for (Probe* copy : copies) {
        const CopyState state = StateOf(*copy);
        EXPECT_EQ(state.label, "root");
        EXPECT_EQ(state.number, 7);
        EXPECT_TRUE(state.targetIsItsChild && state.peerIsItself && state.firstTargetIsItsChild);
        EXPECT_EQ(state.position, Vec3(5, 0, 0));
        EXPECT_EQ(state.childPosition, Vec3(5, 2, 0));
    }
    // Destroyed, all three are kept; asking for fewer builds nothing.
    for (Probe* copy : copies) Destroy(&copy->GetSceneObject());
    host.Frame(0.02f);
    ReadyCopies(*root, 3);
    EXPECT_EQ(host.World().KeptCopies(), 3u);
}

// A copy destroyed after something was added to it no longer has its template's shape: it goes.
TEST_F(Templates_, ACopyThatChangedShapeIsNotKept) {
    const size_t objects = host.World().ObjectCount();
    Probe* copy = Instantiate(*rootProbe);
    copy->GetSceneObject().AddComponent<Probe>();
    Destroy(&copy->GetSceneObject());
    host.Frame(0.02f);
    EXPECT_EQ(host.World().KeptCopies(), 0u);
    EXPECT_EQ(host.World().ObjectCount(), objects);
}

// The engine body and shape of a reused copy start as a new one's: no velocity, the template's
// mass and place, one body in the world.
TEST(KeptCopies, AReusedBodyStartsAtRestWhereTheTemplatePutsIt) {
    Host host{HostOptions::Headless()};
    SceneObject* ball = Templates::Create("Ball");
    ball->GetTransform().SetLocalPosition({0, 2, 0});
    auto* body = ball->AddComponent<Rigidbody>();
    body->SetMass(3.0f);
    ball->AddComponent<SphereCollider>();
    Rigidbody* first = Instantiate(*body);
    host.Frames(10, 0.02f);
    first->SetVelocity({4, 0, 0});
    first->SetMass(8.0f);
    host.Frame(0.02f);
    Destroy(&first->GetSceneObject());
    host.Frame(0.02f);
    ASSERT_EQ(host.World().KeptCopies(), 1u);
    Rigidbody* second = Instantiate(*body);
    EXPECT_EQ(second, first);
    EXPECT_EQ(second->Velocity(), Vec3::Zero());
    EXPECT_EQ(second->Mass(), 3.0f);
    EXPECT_EQ(second->GetTransform().Position(), Vec3(0, 2, 0));
    EXPECT_EQ(host.System<PhysicsWorld>()->BodyCount(), 1u);
    EXPECT_EQ(host.System<PhysicsWorld>()->ColliderCount(), 1u);
    host.Frame(0.02f);
    EXPECT_LT(second->GetTransform().Position().y, 2.0f) << "it falls as a new body would";
    EXPECT_EQ(second->GetTransform().Position().x, 0.0f);
}

}  // namespace
