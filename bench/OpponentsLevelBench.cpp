// A full level headless: the player and 10 opponents hunting food along navigation paths, the
// fight area spawning food, every character labelled on a canvas under the game camera. The cost
// of one physics step of the whole game, the game seconds played per wall-clock second, and the
// physics alone of the same bodies in the same state; `allocs` counts allocations per step.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "game/characters/Character.h"
#include "game/characters/PlayerCharacter.h"
#include "platform/World.h"
#include "runtime/core/Host.h"
#include "runtime/data/DataLoader.h"
#include "runtime/physics/PhysicsWorld.h"
#include "support/AllocCounter.h"

namespace {

constexpr int OpponentCount = 10;

std::string V(float x, float y, float z) {
    char text[96];
    std::snprintf(text, sizeof text, "[%g, %g, %g]", x, y, z);
    return text;
}

constexpr const char* Apple = R"(template: BenchApple
object:
  tag: Food
  components:
    - {type: SphereCollider, isTrigger: true, radius: 0.5}
    - {type: ObjectTrigger, _validTags: [Mouth]}
    - {type: Food, _objectTrigger: ., _mainObj: ./Look, _fat: 1}
  children:
    - name: Look
)";

constexpr const char* Carrier = R"(template: BenchCarrier
object:
  components:
    - {type: Rigidbody, mass: 1}
    - {type: SphereCollider, radius: 0.3, layer: DroppedFood}
    - {type: DroppedFoodHolder, _rigid: .}
)";

std::string CharacterEntry(const std::string& name, bool player, float x, float z) {
    std::string y = "  - name: " + name + "\n    tag: " + (player ? "Player" : "Opponent") + "\n";
    y += "    position: " + V(x, 0, z) + "\n";
    y += R"(    components:
      - {type: Rigidbody, mass: 10, drag: 4, angularDrag: 4, useGravity: false, freezePositionY: true, freezeRotationX: true, freezeRotationY: true, freezeRotationZ: true}
      - {type: CapsuleCollider, center: [0, 1, 0], layer: Character}
      - type: Animator
      - {type: AnimController, _animator: .}
      - {type: SkinnedMeshRenderer, blendShapeWeights: [0]}
      - {type: ObjectCollision, _validTags: [Player, Opponent]}
)";
    y += std::string("      - type: ") + (player ? "PlayerCharacter" : "AICharacter") + "\n";
    y += R"(        _capsuleCollider: .
        _rigid: .
        _animController: .
        _mesh: .
        _objectCollision: .
        _charUIPrefab: {template: CharacterLabel}
        _showUI: true
)";
    // The player stands still; heavy enough to win its rams, it stays for the whole level.
    y += player ? "        _initialFat: 60\n        _joystick: Joystick\n" : "        _initialFat: 10\n";
    y += "    children:\n      - name: Mouth\n        tag: Mouth\n        position: [0, 1, 0]\n";
    y +=
        "        components:\n          - {type: SphereCollider, isTrigger: true, layer: Mouth, radius: 1}\n";
    y += "          - {type: CharacterCollectTrigger, owner: " + name + "}\n";
    return y;
}

std::string LevelScene() {
    std::string y = R"(scene: BenchLevel
index: 5
objects:
  - name: Physics
    components:
      - {type: CollisionLayers, ignoredPairs: [[DroppedFood, Character], [DroppedFood, Mouth]]}
  - name: Level
    components:
      - {type: LevelController, _levelTime: 100000}
      - {type: LevelFoodManager, AllFoodPrefabsList: Level, _droppedFoodHolderPrefab: {template: BenchCarrier}}
      - {type: FoodPrefabList, Prefabs: [{template: BenchApple}], SuperFoodPrefabs: [{template: BenchApple}]}
      - {type: UIManager, CharUIRootTr: Canvas/Labels}
  - name: Joystick
    components: [{type: JoystickInputController}]
  - name: Camera
    position: [0, 30, -12]
    rotation: [65, 0, 0]
    components:
      - type: Camera
      - {type: GameCamera, _camera: .}
  - name: Canvas
    components:
      - {type: Canvas, referenceResolution: [1280, 720]}
      - {type: GameUICanvas, _canvas: .}
    children:
      - name: Labels
        components: [{type: RectTransform}]
  - name: Ground
    position: [0, -0.5, 0]
    components:
      - {type: BoxCollider, size: [40, 1, 40], layer: Ground}
      - {type: NavMeshSurface, _agentRadius: 0.8}
  - name: Walls
    components: [{type: NavMeshObstacle}]
    children:
)";
    for (float side : {-1.0f, 1.0f}) {
        y += "      - {name: WX, position: " + V(20.5f * side, 1, 0) +
             ", components: [{type: BoxCollider, size: [1, 2, 42]}]}\n";
        y += "      - {name: WZ, position: " + V(0, 1, 20.5f * side) +
             ", components: [{type: BoxCollider, size: [42, 2, 1]}]}\n";
    }
    y += "  - name: Area\n    components:\n      - {type: FightArea, _groundCollider: Ground, "
         "_initialFoodCount: 20}\n";
    y += "    children:\n";
    for (int i = 0; i < 36; ++i)
        y += "      - {name: P" + std::to_string(i) + ", position: " +
             V(static_cast<float>(i % 6) * 6 - 15, 0.5f, static_cast<float>(i / 6) * 6 - 15) +
             ", components: [{type: FoodCreationPoint}]}\n";
    y += CharacterEntry("Player", true, 0, 0);
    for (int i = 0; i < OpponentCount; ++i) {
        const float a = static_cast<float>(i) * 2 * Pi / OpponentCount;
        y += CharacterEntry("Opponent" + std::to_string(i), false, 14 * std::cos(a), 14 * std::sin(a));
    }
    return y;
}

struct OpponentsLevel {
    std::unique_ptr<Host> host;

    OpponentsLevel() {
        HostOptions options = HostOptions::Headless();
        options.seed = 5;
        host = std::make_unique<Host>(options);
        static DataLoader loader(BR_DATA_DIR);
        std::vector<LoadError> errors;
        loader.LoadAssetsAndTemplates(errors);
        loader.LoadTemplateFromText(Apple, "bench-apple.yaml", errors);
        loader.LoadTemplateFromText(Carrier, "bench-carrier.yaml", errors);
        const std::string scene = LevelScene();
        host->Scenes().Register(5, "BenchLevel", [scene](Scene& into) {
            std::vector<LoadError> buildErrors;
            loader.BuildSceneFromText(scene, "bench-level.yaml", into, buildErrors);
            for (const LoadError& e : buildErrors) std::fprintf(stderr, "%s\n", e.message.c_str());
        });
        for (const LoadError& e : errors) std::fprintf(stderr, "%s\n", e.message.c_str());
        host->Scenes().LoadAdditive(5);
        host->Frame(host->PhysicsStep());
        if (PlayerCharacter* player = PlayerCharacter::Instance()) player->Event_Move.Raise();  // starts it
        // Two seconds in: food laid out, every opponent on a path, pools and buffers warm.
        host->PhysicsFrames(100);
    }
};

constexpr int LevelSteps = 1500;  // 30 s of play at the default step

using Clock = std::chrono::steady_clock;

double Micros(Clock::duration d) {
    return std::chrono::duration<double, std::micro>(d).count();
}

// Frames of exactly one physics step each, over a whole 30-second level. After each frame one
// more step of the physics alone is timed on the same bodies in the same state (the world then
// runs a step ahead; its population is what counts): `ratio` is the whole step's cost over the
// physics step's. `allocs` is per step; `alloc_steps` the share of steps that allocate at all.
void BM_OpponentsLevelStep(benchmark::State& state) {
    OpponentsLevel level;
    const float step = level.host->PhysicsStep();
    PhysicsWorld& physics = *level.host->System<PhysicsWorld>();
    uint64_t allocs = 0, allocatingSteps = 0;
    double frameMicros = 0, physicsMicros = 0;
    for (auto _ : state) {
        const uint64_t at = AllocCounter::Count();
        const Clock::time_point t0 = Clock::now();
        level.host->Frame(step);
        const Clock::time_point t1 = Clock::now();
        const uint64_t used = AllocCounter::Count() - at;
        allocs += used;
        allocatingSteps += used != 0;
        state.PauseTiming();
        const Clock::time_point p0 = Clock::now();
        physics.OnPhysicsStep(step);
        physicsMicros += Micros(Clock::now() - p0);
        state.ResumeTiming();
        frameMicros += Micros(t1 - t0);
    }
    const double steps = static_cast<double>(state.iterations());
    state.counters["step_us"] = frameMicros / steps;
    state.counters["physics_us"] = physicsMicros / steps;
    state.counters["ratio"] = frameMicros / physicsMicros;
    state.counters["game_s_per_s"] = steps * step / (frameMicros * 1e-6);
    state.counters["allocs"] = static_cast<double>(allocs) / steps;
    state.counters["alloc_steps"] = static_cast<double>(allocatingSteps) / steps;
    int alive = 0;
    for (const ::Character* c : FindObjectsOfType<::Character>()) alive += !c->IsDead();
    state.counters["alive_at_end"] = alive;
}
BENCHMARK(BM_OpponentsLevelStep)->Iterations(LevelSteps)->Repetitions(3)->Unit(benchmark::kMicrosecond);

}  // namespace
