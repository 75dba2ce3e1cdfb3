#pragma once
// Small components that record what the runtime does to them, shared by the core tests.
#include <string>
#include <vector>

#include "platform/RegistryFwd.h"
#include "platform/SceneObject.h"
#include "platform/World.h"

// Every step a probe receives, as "name:step", in the order they happened.
std::vector<std::string>& StepLog();

class Probe : public Component {
public:
    static void Describe(TypeBuilder<Probe>& type);

    std::string label = "probe";
    int number = 0;
    Ref<SceneObject> target;
    Ref<Probe> peer;
    std::vector<Ref<SceneObject>> targets;
    // Looked up during the creation step, to show that a batch is found before it is created.
    int peersFoundAtCreation = -1;
    int physicsSteps = 0;
    int frames = 0;

    void Log(const char* step) { StepLog().push_back(label + ":" + step); }
    void Late() { Log("late"); }
    using Component::Invoke;
    using Component::StartRoutine;

protected:
    void OnCreate() override;
    void OnFirstFrame() override { Log("first"); }
    void OnPhysicsStep() override {
        ++physicsSteps;
        Log("physics");
    }
    void OnFrame() override {
        ++frames;
        Log("frame");
    }
    void OnAfterFrame() override { Log("after"); }
    void OnDestroy() override { Log("destroy"); }
};

// A probe whose steps run before everyone else's.
class EarlyProbe final : public Probe {
public:
    static void Describe(TypeBuilder<EarlyProbe>& type);
};

// A probe that moves its first child out of its object when it is destroyed.
class RescuingProbe final : public Probe {
public:
    static void Describe(TypeBuilder<RescuingProbe>& type);

protected:
    void OnDestroy() override;
};
