// One physics step of a level's arena: time, heap allocations ("allocs") and engine allocations
// ("engineAllocs") per step.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "ArenaSteering.h"
#include "platform/Physics.h"
#include "platform/SceneObject.h"
#include "runtime/core/Host.h"
#include "runtime/physics/EngineAllocations.h"
#include "runtime/physics/PhysicsWorld.h"
#include "support/AllocCounter.h"

namespace {

// Nothing here adds a Rigidbody, so the floor and walls are colliders alone, unlike the characters
// built below.
void StaticBox(Vec3 position, Vec3 size) {
    SceneObject* o = SceneObject::Create("Wall");
    o->GetTransform().SetPosition(position);
    o->AddComponent<BoxCollider>()->SetSize(size);
}

// 20 characters on a 40 x 40 floor inside 4 walls, among 200 pieces of food.
std::vector<Rigidbody*> BuildArena() {
    // Half the box's height of 1 lies above its centre at y = -0.5, so the floor's top is at y =
    // 0.
    StaticBox({0, -0.5f, 0}, {40, 1, 40});
    for (float side : {-1.0f, 1.0f}) {
        StaticBox({20 * side, 1.5f, 0}, {1, 3, 40});
        StaticBox({0, 1.5f, 20 * side}, {40, 3, 1});
    }
    for (int i = 0; i < 200; ++i) {
        SceneObject* food = SceneObject::Create("Food");
        // Twenty columns 1.9 apart and ten rows 3.8 apart: i = 199 gives column 19 and row 9, so x
        // = 18.1 and z = 17.2, inside the wall faces at 19.5. The height equals the radius, so
        // each sphere just touches the floor.
        food->GetTransform().SetPosition(
            {static_cast<float>(i % 20) * 1.9f - 18, 0.35f, static_cast<float>(i / 20) * 3.8f - 17});
        auto* sphere = food->AddComponent<SphereCollider>();
        sphere->SetRadius(0.35f);
        // As triggers, the spheres report overlaps without pushing the characters, so the food
        // stays in its grid.
        sphere->SetIsTrigger(true);
    }
    std::vector<Rigidbody*> characters;
    for (int i = 0; i < 20; ++i) {
        const float angle = static_cast<float>(i) * 2 * Pi / 20;
        SceneObject* c = SceneObject::Create("Character");
        // The characters start evenly on a circle of radius 8, 18 degrees apart.
        c->GetTransform().SetPosition({8 * std::cos(angle), 1, 8 * std::sin(angle)});
        auto* body = c->AddComponent<Rigidbody>();
        // Turning about x and z is frozen to keep the capsules upright; they can still turn about
        // y.
        body->SetFreezeRotation(true, false, true);
        c->AddComponent<CapsuleCollider>();
        characters.push_back(body);
    }
    return characters;
}

void BM_ArenaStep_PhysicsOnly(benchmark::State& state) {
    Host host(HostOptions::Headless());
    const std::vector<Rigidbody*> characters = BuildArena();
    PhysicsWorld& physics = *host.System<PhysicsWorld>();
    const float dt = host.PhysicsStep();
    int step = 0;
    // A thousand untimed steps let the arena settle first. The same counter runs on into the timed
    // loop, so the steering continues where it left off.
    for (; step < 1000; ++step) {
        SteerAroundTheArena(characters, step);
        physics.OnPhysicsStep(dt);
    }
    // Both counts are read after the warm-up, so what building and settling allocated is left out.
    const uint64_t allocsBefore = AllocCounter::Count();
    const uint64_t engineBefore = EngineAllocations::Count();
    for (auto _ : state) {
        SteerAroundTheArena(characters, step++);
        physics.OnPhysicsStep(dt);
    }
    state.counters["allocs"] = benchmark::Counter(static_cast<double>(AllocCounter::Count() - allocsBefore),
                                                  benchmark::Counter::kAvgIterations);
    state.counters["engineAllocs"] = benchmark::Counter(
        static_cast<double>(EngineAllocations::Count() - engineBefore), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ArenaStep_PhysicsOnly);

}  // namespace
