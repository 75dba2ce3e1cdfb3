// A busy arena: the player and 10 opponents (plain characters steered by forces) over 3 fight
// areas of 20 creation points each with food on them, rams spilling food on carriers in flight.
// Frames and physics steps with the allocation counter; "quiet" counts only the frames in which
// no object was created or destroyed and no food was eaten (eating schedules the food's
// destruction), which must allocate nothing.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "ArenaSteering.h"
#include "game/characters/Character.h"
#include "game/characters/PlayerCharacter.h"
#include "game/food/DroppedFoodHolder.h"
#include "game/food/Food.h"
#include "game/food/LevelFoodManager.h"
#include "platform/Physics.h"
#include "platform/World.h"
#include "runtime/core/Host.h"
#include "runtime/data/DataLoader.h"
#include "runtime/physics/EngineAllocations.h"
#include "runtime/physics/PhysicsWorld.h"
#include "support/AllocCounter.h"
#include "support/FoodArena.h"

namespace {

std::string BusyArena() {
    std::string objects = FoodArenaTest::CharacterEntry("Player", "PlayerCharacter", {0, 0, -6});
    for (int i = 0; i < 10; ++i) {
        const float angle = static_cast<float>(i) * 2 * Pi / 10;
        objects += FoodArenaTest::CharacterEntry(
            "Opp" + std::to_string(i), "Character", {10 * std::cos(angle), 0, 10 * std::sin(angle)},
            "        _initialFat: " + std::to_string(200 + 20 * i) + "\n");
    }
    for (int a = 0; a < 3; ++a) {
        std::vector<Vec3> points;
        for (int p = 0; p < 20; ++p)
            points.push_back(
                {-15 + static_cast<float>(p % 5) * 7.5f, 0, -12 + static_cast<float>(p / 5) * 8});
        objects += FoodArenaTest::FightAreaEntry("Area" + std::to_string(a),
                                                 {static_cast<float>(a - 1) * 36, 0, 0}, {36, 1, 36}, points);
    }
    return FoodArenaTest::LevelYaml(objects, "Apple,Pear,Melon");
}

struct BusyLevel {
    Host host{HostOptions::Headless()};
    DataLoader loader{BR_DATA_DIR};
    std::vector<Ref<Rigidbody>> bodies;  // a dead opponent's object goes 3 s after its death
    std::vector<Rigidbody*> steered;
    std::string problem;
    int step = 0;

    BusyLevel() {
        std::vector<LoadError> errors;
        bool ok = true;
        for (const auto& [name, fat, special] :
             {std::tuple{"Apple", 1.0f, false}, std::tuple{"Pear", 2.0f, false},
              std::tuple{"Melon", 3.0f, false}, std::tuple{"Cake", 1.0f, true}})
            ok = ok && loader.LoadTemplateFromText(FoodArenaTest::FoodTemplateYaml(name, fat, special),
                                                   "food.yaml", errors);
        ok = ok && loader.LoadTemplateFromText(FoodArenaTest::CarrierTemplateYaml(), "carrier.yaml", errors);
        host.World().BeginBatch();
        ok = ok && loader.BuildSceneFromText(BusyArena(), "busy.yaml", *host.World().DefaultScene(), errors);
        host.World().EndBatch();
        if (!ok) {
            problem = errors.empty() ? "the arena did not build" : errors.front().ToString();
            return;
        }
        host.Frame(host.PhysicsStep());
        PlayerCharacter::Instance()->Event_Move.Raise();  // the level starts
        for (Character* c : FindObjectsOfType<Character>())
            bodies.emplace_back(c->GetSceneObject().GetComponent<Rigidbody>());
        steered.reserve(bodies.size());
        for (int i = 0; i < 300; ++i) Frame();  // warm: first rams, spills, food eaten and replaced
    }
    // A spill every 2 s keeps carriers in the air.
    void Frame() {
        if (step % 100 == 0)
            LevelFoodManager::Instance()->CreateDroppedFoodsForDamage({0, 1, 0}, {200, 0, 80}, 12, false);
        steered.clear();
        for (const Ref<Rigidbody>& body : bodies)
            if (Rigidbody* b = body.Get()) steered.push_back(b);
        SteerAroundTheArena(steered, step++);
        host.Frame(host.PhysicsStep());
    }
};

int EatenFood() {
    int eaten = 0;
    for (const Ref<Food>& food : LevelFoodManager::Instance()->CurrentFoods())
        eaten += food->IsCollected() ? 1 : 0;
    return eaten;
}

// Frames of one physics step each: every component's steps, the engine, contacts, frame steps.
void BM_BusyArena_Frame(benchmark::State& state) {
    BusyLevel level;
    if (!level.problem.empty()) {
        state.SkipWithError(level.problem.c_str());
        return;
    }
    uint64_t all = 0, quiet = 0, quietFrames = 0;
    const uint64_t engineBefore = EngineAllocations::Count();
    for (auto _ : state) {
        const size_t objects = level.host.World().ObjectCount();
        const int eaten = EatenFood();
        const uint64_t before = AllocCounter::Count();
        level.Frame();
        const uint64_t made = AllocCounter::Count() - before;
        all += made;
        if (level.host.World().ObjectCount() == objects && EatenFood() == eaten) {
            quiet += made;
            ++quietFrames;
        }
    }
    state.counters["allocs"] =
        benchmark::Counter(static_cast<double>(all), benchmark::Counter::kAvgIterations);
    state.counters["engine_allocs"] = benchmark::Counter(
        static_cast<double>(EngineAllocations::Count() - engineBefore), benchmark::Counter::kAvgIterations);
    state.counters["quiet_allocs"] = static_cast<double>(quiet);
    state.counters["quiet_frames"] = static_cast<double>(quietFrames);
    state.counters["carriers"] = static_cast<double>(FindObjectsOfType<DroppedFoodHolder>().size());
    state.counters["kept"] = static_cast<double>(level.host.World().KeptCopies());
    state.counters["objects"] = static_cast<double>(level.host.World().ObjectCount());
}
BENCHMARK(BM_BusyArena_Frame);

// The engine's step with its contact reports alone, on the same arena.
void BM_BusyArena_PhysicsStep(benchmark::State& state) {
    BusyLevel level;
    if (!level.problem.empty()) {
        state.SkipWithError(level.problem.c_str());
        return;
    }
    PhysicsWorld& physics = *level.host.System<PhysicsWorld>();
    const float step = level.host.PhysicsStep();
    const uint64_t before = AllocCounter::Count();
    for (auto _ : state) physics.OnPhysicsStep(step);
    state.counters["allocs"] = benchmark::Counter(static_cast<double>(AllocCounter::Count() - before),
                                                  benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_BusyArena_PhysicsStep);

}  // namespace
