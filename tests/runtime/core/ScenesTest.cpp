// The numbered scene list: additive loads, asynchronous unloads, the active scene.
#include <gtest/gtest.h>

#include "CoreProbes.h"
#include "platform/Scenes.h"
#include "runtime/Host.h"

namespace {

class Listener final : public Component {
public:
    static void Describe(TypeBuilder<Listener>&) {}
    std::vector<std::string> heard;
    void OnLoaded(Scene* s, SceneLoadMode) { heard.push_back("loaded " + s->Name()); }
    void OnUnloaded(Scene* s) { heard.push_back("unloaded " + s->Name()); }
};
REGISTER_COMPONENT(Listener);

class Scenes_ : public ::testing::Test {
protected:
    void SetUp() override {
        StepLog().clear();
        for (int i = 0; i < 3; ++i)
            host.Scenes().Register(i, "Scene" + std::to_string(i), [i](Scene&) {
                Probe* p = SceneObject::Create("probe")->AddComponent<Probe>();
                p->label = "s" + std::to_string(i);
                SceneObject::Create("child", &p->GetTransform());
            });
        host.Scenes().LoadAdditive(0);
        listener = SceneManager::GetSceneByIndex(0)->RootObjects()[0]->AddComponent<Listener>();
        SceneManager::SceneLoaded().Subscribe(listener, &Listener::OnLoaded);
        SceneManager::SceneUnloaded().Subscribe(listener, &Listener::OnUnloaded);
    }
    Host host{HostOptions::Headless()};
    Listener* listener = nullptr;
};

TEST_F(Scenes_, LoadingBuildsTheSceneBesideTheOthersThenNotifies) {
    SceneManager::LoadSceneAdditive(2);
    Scene* two = SceneManager::GetSceneByIndex(2);
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(SceneManager::SceneCount(), 2);
    EXPECT_EQ(two->RootObjects().size(), 1u);
    EXPECT_EQ(two->RootObjects()[0]->GetTransform().Child(0)->GetSceneObject().GetScene(), two);
    EXPECT_EQ(listener->heard, std::vector<std::string>{"loaded Scene2"});
    EXPECT_EQ(StepLog(), (std::vector<std::string>{"s0:create", "s2:create"}));
    EXPECT_EQ(SceneManager::GetActiveScene(), SceneManager::GetSceneByIndex(0))
        << "loading does not activate";
}

TEST_F(Scenes_, UnloadingCompletesAtTheNextFrameBoundary) {
    SceneManager::LoadSceneAdditive(1);
    Ref<Probe> probe = SceneManager::GetSceneByIndex(1)->RootObjects()[0]->GetComponent<Probe>();
    SceneManager::UnloadSceneAsync(1);
    EXPECT_TRUE(probe);
    EXPECT_NE(SceneManager::GetSceneByIndex(1), nullptr);
    host.Frame(0.02f);
    EXPECT_FALSE(probe);
    EXPECT_EQ(SceneManager::GetSceneByIndex(1), nullptr);
    EXPECT_EQ(listener->heard, (std::vector<std::string>{"loaded Scene1", "unloaded Scene1"}));
}

TEST_F(Scenes_, NewObjectsGoToTheActiveScene) {
    SceneManager::LoadSceneAdditive(1);
    Scene* one = SceneManager::GetSceneByIndex(1);
    SceneManager::SetActiveScene(one);
    SceneObject* made = SceneObject::Create("made");
    EXPECT_EQ(made->GetScene(), one);
    Ref<SceneObject> ref = made;
    SceneManager::UnloadSceneAsync(1);
    host.Frame(0.02f);
    EXPECT_FALSE(ref) << "it went with its scene";
    EXPECT_NE(SceneManager::GetActiveScene(), nullptr);
}

TEST_F(Scenes_, AnUnknownIndexLoadsNothing) {
    SceneManager::LoadSceneAdditive(9);
    EXPECT_EQ(SceneManager::SceneCount(), 1);
    EXPECT_TRUE(listener->heard.empty());
}

}  // namespace
