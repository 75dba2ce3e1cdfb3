// The frame loop and observer lists: time and heap allocations per iteration ("allocs").
#include <benchmark/benchmark.h>

#include "platform/Event.h"
#include "platform/Registry.h"
#include "platform/SceneObject.h"
#include "runtime/core/Host.h"
#include "support/AllocCounter.h"

namespace {

// A component with every step but nothing to do in them.
class Idle final : public Component {
public:
    static void Describe(TypeBuilder<Idle>&) {}
    int steps = 0;

protected:
    void OnPhysicsStep() override { benchmark::DoNotOptimize(++steps); }
    void OnFrame() override { benchmark::DoNotOptimize(++steps); }
    void OnAfterFrame() override { benchmark::DoNotOptimize(++steps); }
};
REGISTER_COMPONENT(Idle);

class Listener final : public Component {
public:
    static void Describe(TypeBuilder<Listener>&) {}
    float sum = 0;
    void OnValue(float v) { benchmark::DoNotOptimize(sum += v); }
};
REGISTER_COMPONENT(Listener);

template <class Body>
void MeasureAllocs(benchmark::State& state, Body body) {
    const uint64_t before = AllocCounter::Count();
    for (auto _ : state) body();
    state.counters["allocs"] = benchmark::Counter(static_cast<double>(AllocCounter::Count() - before),
                                                  benchmark::Counter::kAvgIterations);
}

// One frame that owes exactly one physics step, over 1,000 idle components.
void BM_IdleFrame1000(benchmark::State& state) {
    Host host(HostOptions::Headless());
    for (int i = 0; i < 1000; ++i) SceneObject::Create("idle")->AddComponent<Idle>();
    host.Frames(3, host.PhysicsStep());  // first frames run the first-frame steps
    MeasureAllocs(state, [&] { host.Frame(host.PhysicsStep()); });
}
BENCHMARK(BM_IdleFrame1000);

void BM_RaiseEvent10(benchmark::State& state) {
    Host host(HostOptions::Headless());
    Event<float> event;
    for (int i = 0; i < 10; ++i)
        event.Subscribe(SceneObject::Create("l")->AddComponent<Listener>(), &Listener::OnValue);
    MeasureAllocs(state, [&] { event.Raise(1.0f); });
}
BENCHMARK(BM_RaiseEvent10);

}  // namespace
