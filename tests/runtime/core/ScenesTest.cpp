// The numbered scene list: additive loads, asynchronous unloads, the active scene.
#include <gtest/gtest.h>

#include "CoreProbes.h"
#include "platform/Registry.h"
#include "platform/Scenes.h"
#include "runtime/core/Host.h"
#include "runtime/log/LogCapture.h"

namespace {

// Checks how numbered scenes are built, announced, made active and unloaded, using small
// components that act from their creation steps or record notifications. The fixture registers
// builders for scenes 0 to 2 and loads scene 0, whose root object carries the Listener. Tests then
// load more scenes through SceneManager, run host frames to complete unloads, and compare the
// Listener's record and the shared StepLog. Scene 0 stays loaded throughout, which keeps the raw
// listener pointer valid.
class Listener final : public Component {
public:
    static void Describe(TypeBuilder<Listener>&) {}
    std::vector<std::string> heard;
    void OnLoaded(Scene* s, SceneLoadMode) { heard.push_back("loaded " + s->Name()); }
    void OnUnloaded(Scene* s) { heard.push_back("unloaded " + s->Name()); }
};
REGISTER_COMPONENT(Listener);

// Loads a scene from its own creation step.
class Reloader final : public Component {
public:
    static void Describe(TypeBuilder<Reloader>&) {}
    // Filled in by the scene's builder after AddComponent, so it is of use only because creation
    // steps run once the builder is done.
    int index = 0;

protected:
    void OnCreate() override { SceneManager::LoadSceneAdditive(index); }
};
REGISTER_COMPONENT(Reloader);

// Makes a parentless object with a probe from its creation step.
class Spawner final : public Component {
public:
    static void Describe(TypeBuilder<Spawner>&) {}
    // A checked reference, so a test can copy it and still ask whether the object lives after this
    // component's scene is gone.
    Ref<SceneObject> spawned;

protected:
    void OnCreate() override {
        // No parent and no scene is named, so where the object lands is decided by which scene is
        // loading or active at this moment.
        spawned = SceneObject::Create("spawned");
        spawned->AddComponent<Probe>()->label = "spawned";
    }
};
REGISTER_COMPONENT(Spawner);

class Scenes_ : public ::testing::Test {
protected:
    void SetUp() override {
        StepLog().clear();
        // Registering only stores the builder, which runs at load time. It ignores its Scene
        // argument: objects land in the scene being loaded, as the loading test confirms.
        for (int i = 0; i < 3; ++i)
            host.Scenes().Register(i, "Scene" + std::to_string(i), [i](Scene&) {
                Probe* p = SceneObject::Create("probe")->AddComponent<Probe>();
                p->label = "s" + std::to_string(i);
                SceneObject::Create("child", &p->GetTransform());
            });
        host.Scenes().LoadAdditive(0);
        // Needs scene 0 loaded first, as the listener sits on its root object. Subscribing after
        // that load also means "loaded Scene0" is not in the record.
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
    // The child's scene is checked as well as the root's, since objects below a root must report
    // the same scene.
    EXPECT_EQ(two->RootObjects()[0]->GetTransform().Child(0)->GetSceneObject().GetScene(), two);
    EXPECT_EQ(listener->heard, std::vector<std::string>{"loaded Scene2"});
    // The label is set after AddComponent, yet the log reads "s2:create": creation steps wait
    // until the builder has finished.
    EXPECT_EQ(StepLog(), (std::vector<std::string>{"s0:create", "s2:create"}));
    EXPECT_EQ(SceneManager::GetActiveScene(), SceneManager::GetSceneByIndex(0))
        << "loading does not activate";
}

TEST_F(Scenes_, UnloadingCompletesAtTheNextFrameBoundary) {
    SceneManager::LoadSceneAdditive(1);
    Ref<Probe> probe = SceneManager::GetSceneByIndex(1)->RootObjects()[0]->GetComponent<Probe>();
    // Only queues the unload. Until the next frame the scene can still be found and its objects
    // are alive.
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
    // The active scene itself was unloaded, so another must have taken its place.
    EXPECT_NE(SceneManager::GetActiveScene(), nullptr);
}

TEST_F(Scenes_, AnIndexThatIsLoadedOrLoadingIsNotLoadedAgain) {
    // The builder gives the component its own scene's index, so its creation step asks for scene 5
    // while scene 5 is still loading.
    host.Scenes().Register(
        5, "Reloading", [](Scene&) { SceneObject::Create("reloader")->AddComponent<Reloader>()->index = 5; });
    LogCapture log;
    SceneManager::LoadSceneAdditive(5);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "scene 5 is already loading")) << "a creation step asked";
    SceneManager::LoadSceneAdditive(1);
    SceneManager::LoadSceneAdditive(1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "scene 1 is already loaded"));
    SceneManager::UnloadSceneAsync(1);
    SceneManager::LoadSceneAdditive(1);  // still loaded until the frame boundary
    // One error for scene 5 and two for scene 1: the repeat while loaded and the repeat while its
    // unload was pending.
    EXPECT_EQ(log.Errors().size(), 3u);
    EXPECT_EQ(SceneManager::SceneCount(), 3);
    // One root object each shows that the refused loads didn't run a builder a second time.
    for (int index : {1, 5})
        EXPECT_EQ(SceneManager::GetSceneByIndex(index)->RootObjects().size(), 1u) << "scene " << index;
    EXPECT_EQ(listener->heard, (std::vector<std::string>{"loaded Reloading", "loaded Scene1"}));

    host.Frame(0.02f);
    SceneManager::LoadSceneAdditive(1);
    EXPECT_NE(SceneManager::GetSceneByIndex(1), nullptr) << "once unloaded it loads again";
    EXPECT_EQ(log.Errors().size(), 3u);
}

// Destroying the roots listed at the start would not be enough: carrier puts food at the root, and
// food, destroyed in turn, puts crumb there. Unloading has to go on until no roots are left.
TEST_F(Scenes_, UnloadingDestroysObjectsMovedToTheSceneRootWhileItGoes) {
    // Each carrier's destruction step moves its child to the root: carrier -> food -> crumb.
    host.Scenes().Register(3, "Carriers", [](Scene&) {
        auto* carrier = SceneObject::Create("carrier")->AddComponent<RescuingProbe>();
        auto* food = SceneObject::Create("food", &carrier->GetTransform())->AddComponent<RescuingProbe>();
        SceneObject::Create("crumb", &food->GetTransform())->AddComponent<Probe>()->label = "crumb";
        food->label = "food";
    });
    SceneManager::LoadSceneAdditive(3);
    Scene* three = SceneManager::GetSceneByIndex(3);
    std::vector<Probe*> probes;
    three->RootObjects()[0]->GetComponentsInChildren(probes, true);
    // References are taken before the unload, because the raw pointers can't be used to ask
    // whether their objects are gone.
    const std::vector<Ref<Probe>> refs(probes.begin(), probes.end());
    ASSERT_EQ(refs.size(), 3u);
    SceneManager::UnloadSceneAsync(3);
    host.Frame(0.02f);
    for (const Ref<Probe>& p : refs) EXPECT_FALSE(p) << "an object outlived its scene";
    StepLog().clear();
    host.Frame(0.02f);
    // With the log cleared after the unload, one more frame must show steps from scene 0's probe
    // alone; a leftover would still be stepped and logged.
    EXPECT_EQ(StepLog(), (std::vector<std::string>{"s0:physics", "s0:frame", "s0:after"}));
    for (Probe* p : FindObjectsOfType<Probe>(true)) EXPECT_EQ(p->label, "s0");
}

TEST_F(Scenes_, ObjectsMadeByCreationStepsWhileLoadingBelongToTheScene) {
    host.Scenes().Register(4, "Spawning",
                           [](Scene&) { SceneObject::Create("spawner")->AddComponent<Spawner>(); });
    SceneManager::LoadSceneAdditive(4);
    Scene* four = SceneManager::GetSceneByIndex(4);
    // The spawned object has no parent, so it can't be reached through the spawner's children; the
    // reference kept by the component leads to it.
    const Ref<SceneObject> spawned = FindObjectOfType<Spawner>()->spawned;
    ASSERT_TRUE(spawned);
    EXPECT_EQ(spawned->GetScene(), four);
    EXPECT_EQ(SceneManager::GetActiveScene(), SceneManager::GetSceneByIndex(0)) << "the active scene stays";
    // Made the same way as the spawned object but after the load, to show that the loading scene
    // takes new objects only while it loads.
    SceneObject* later = SceneObject::Create("later");
    EXPECT_EQ(later->GetScene(), SceneManager::GetSceneByIndex(0)) << "after loading, the active scene again";
    SceneManager::UnloadSceneAsync(4);
    host.Frame(0.02f);
    EXPECT_FALSE(spawned) << "it went with the scene that was loading";
}

TEST_F(Scenes_, AnUnknownIndexLoadsNothing) {
    // No builder is registered under 9. The request must add no scene and send no notification,
    // leaving scene 0 alone.
    SceneManager::LoadSceneAdditive(9);
    EXPECT_EQ(SceneManager::SceneCount(), 1);
    EXPECT_TRUE(listener->heard.empty());
}

}  // namespace
