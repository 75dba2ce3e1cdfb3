// The arena's physics step with the game on it: 20 characters with their whole component stack,
// the player steered by a held finger through the joystick, food triggers relaying stays.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "ArenaSteering.h"
#include "game/characters/Character.h"
#include "game/foundation/ObjectTrigger.h"
#include "platform/Physics.h"
#include "platform/World.h"
#include "runtime/Host.h"
#include "runtime/data/DataLoader.h"
#include "runtime/input/InputFeed.h"
#include "support/AllocCounter.h"
#include "support/SceneTexts.h"

namespace {

std::string Box(const std::string& name, Vec3 p, Vec3 s) {
    char text[256];
    std::snprintf(text, sizeof text,
                  "  - name: %s\n    position: [%g, %g, %g]\n    components: [{type: BoxCollider, size: [%g, "
                  "%g, %g]}]\n",
                  name.c_str(), p.x, p.y, p.z, s.x, s.y, s.z);
    return text;
}

std::string CharacterEntry(int i, bool player) {
    const float angle = static_cast<float>(i) * 2 * kPi / 20;
    char text[1400];
    std::snprintf(text, sizeof text, R"(  - name: C%d
    tag: %s
    position: [%g, 1, %g]
    components:
      - {type: Rigidbody, mass: 1, freezeRotationX: true, freezeRotationY: true, freezeRotationZ: true}
      - type: CapsuleCollider
      - type: Animator
      - {type: AnimController, _animator: .}
      - {type: SkinnedMeshRenderer, blendShapeWeights: [0]}
      - {type: ObjectCollision, _validTags: [Player, Opponent]}
      - type: %s
        _capsuleCollider: .
        _rigid: .
        _animController: .
        _mesh: .
        _objectCollision: .
        _initialFat: %d
%s)",
                  i, player ? "Player" : "Opponent", 8 * std::cos(angle), 8 * std::sin(angle),
                  player ? "PlayerCharacter" : "Character", 10 + i,
                  player ? "        _joystick: Joystick\n" : "");
    return text;
}

std::string ArenaScene() {
    std::string y = R"(scene: Bench
index: 3
objects:
  - name: Level
    components: [{type: LevelController}, {type: UIManager}, {type: SkinManager}, {type: CameraFollow}]
  - name: Joystick
    components: [{type: JoystickInputController}]
)";
    y += Box("Floor", {0, -0.5f, 0}, {40, 1, 40});
    for (float side : {-1.0f, 1.0f}) {
        y += Box("WallX", {20 * side, 1.5f, 0}, {1, 3, 40});
        y += Box("WallZ", {0, 1.5f, 20 * side}, {40, 3, 1});
    }
    for (int i = 0; i < 200; ++i) {
        char text[400];
        std::snprintf(text, sizeof text,
                      "  - name: Food\n    position: [%g, 0.35, %g]\n    components:\n"
                      "      - {type: SphereCollider, radius: 0.35, isTrigger: true}\n"
                      "      - {type: ObjectTrigger, _validTags: [Player, Opponent]}\n",
                      static_cast<float>(i % 20) * 1.9f - 18, static_cast<float>(i / 20) * 3.8f - 17);
        y += text;
    }
    for (int i = 0; i < 20; ++i) y += CharacterEntry(i, i == 0);
    return y;
}

void BM_ArenaStep_WithGame(benchmark::State& state) {
    Host host(HostOptions::Headless());
    InputFeed::SetScreenSize(1280, 720);
    DataLoader loader(BR_DATA_DIR);
    std::vector<LoadError> errors;
    host.World().BeginBatch();
    const bool built =
        loader.BuildSceneFromText(ArenaScene(), "bench.yaml", *host.World().DefaultScene(), errors) &&
        loader.BuildSceneFromText(JoystickAreaYaml(), "hud.yaml", *host.World().DefaultScene(), errors);
    host.World().EndBatch();
    if (!built) {
        state.SkipWithError(errors.empty() ? "arena did not build" : errors.front().ToString().c_str());
        return;
    }
    // Trigger stays reach a listener, as they reach food.
    int stays = 0;
    for (ObjectTrigger* t : FindObjectsOfType<ObjectTrigger>())
        t->Event_ObjectStay.Subscribe([&](SceneObject&) { ++stays; });
    std::vector<Rigidbody*> opponents;
    for (Character* c : FindObjectsOfType<Character>())
        if (!c->IsPlayer()) opponents.push_back(c->GetSceneObject().GetComponent<Rigidbody>());
    const float dt = host.PhysicsStep();
    InputFeed::TouchDown(0, {640, 360});
    host.Frame(dt);
    InputFeed::TouchMove(0, {670, 380});  // held there for the whole run
    int step = 0;
    for (; step < 1000; ++step) {
        SteerAroundTheArena(opponents, step);
        host.Frame(dt);
    }
    const uint64_t before = AllocCounter::Count();
    for (auto _ : state) {
        SteerAroundTheArena(opponents, step++);
        host.Frame(dt);
    }
    state.counters["allocs"] = benchmark::Counter(static_cast<double>(AllocCounter::Count() - before),
                                                  benchmark::Counter::kAvgIterations);
    state.counters["stays"] =
        benchmark::Counter(static_cast<double>(stays), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ArenaStep_WithGame);

}  // namespace
