// Templates and cloning.
#include <gtest/gtest.h>

#include "CoreProbes.h"
#include "platform/Assets.h"
#include "runtime/core/Host.h"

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

}  // namespace
