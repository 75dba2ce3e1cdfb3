#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

class SceneObject;

// A runtime service that takes part in the frame loop (physics, UI, animation, ...). Systems
// register themselves once; every host makes one of each, in the order of their numbers.
class RuntimeSystem {
public:
    virtual ~RuntimeSystem() = default;
    // Start of a frame, after finished scene unloads.
    virtual void OnFrameBegin() {}
    // Input is sampled and UI pointer events are delivered.
    virtual void OnInput() {}
    // After every component's physics step.
    virtual void OnPhysicsStep(float /*dt*/) {}
    // After the after-frame steps, before due destructions.
    virtual void OnFrameEnd() {}
    // Copies of a template were made ready before play: a system makes ready what each copy will
    // take from it on entering, so that reusing a copy allocates nothing there either.
    virtual void OnCopiesReadied(const SceneObject& /*templateRoot*/, size_t /*count*/) {}
};

namespace RuntimeSystems {
using Factory = std::function<std::unique_ptr<RuntimeSystem>()>;
bool Add(int order, Factory factory);
std::vector<std::unique_ptr<RuntimeSystem>> MakeAll();
}  // namespace RuntimeSystems

#define REGISTER_RUNTIME_SYSTEM(Type, order)                     \
    [[maybe_unused]] static const bool RegisteredSystem_##Type = \
        RuntimeSystems::Add(order, [] { return std::unique_ptr<RuntimeSystem>(std::make_unique<Type>()); })
