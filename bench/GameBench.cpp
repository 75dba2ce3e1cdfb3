// The arena's physics step with the game on it: 20 characters with their whole component stack,
// the player steered by a held finger through the joystick, food triggers relaying stays. The
// characters start apart on a grid and their rams push without costing fat, so all of them stay
// in the run: "alive" counts them at the end, "meetings" the touching character pairs per step.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "ArenaSteering.h"
#include "game/characters/Character.h"
#include "game/foundation/ObjectCollision.h"
#include "game/foundation/ObjectTrigger.h"
#include "platform/Physics.h"
#include "platform/World.h"
#include "runtime/core/Host.h"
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

// A 5 x 4 grid 7 m apart, clear of each other and of the walls.
Vec3 GridPlace(int i) {
    return {static_cast<float>(i % 5) * 7 - 14, 1, static_cast<float>(i / 5) * 7 - 10.5f};
}

std::string CharacterEntry(int i, bool player) {
    const Vec3 at = GridPlace(i);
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
        NormalPushBaseDamage: 0
        NormalPushDamageFatDifCoef: 0
        ThinnerButInSugarRushBaseDamage: 0
        ThinnerButInSugarRushDamageFatDifCoef: 0
        PushMinDamage: 0
%s)",
                  i, player ? "Player" : "Opponent", at.x, at.z, player ? "PlayerCharacter" : "Character",
                  10 + i, player ? "        _joystick: Joystick\n" : "");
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
    // Handles, not pointers: a character that dies is destroyed.
    std::vector<Ref<Rigidbody>> opponents;
    std::vector<Ref<Character>> characters;
    for (Character* c : FindObjectsOfType<Character>()) {
        characters.emplace_back(c);
        if (!c->IsPlayer()) opponents.emplace_back(c->GetSceneObject().GetComponent<Rigidbody>());
    }
    std::vector<Rigidbody*> steered;
    steered.reserve(opponents.size());
    const auto steer = [&](int step) {
        steered.clear();
        for (const Ref<Rigidbody>& body : opponents)
            if (Rigidbody* b = body.Get()) steered.push_back(b);
        SteerAroundTheArena(steered, step);
    };
    // Meetings: character pairs whose capsules touch, counted through their contact relays.
    int meetings = 0;
    for (const Ref<Character>& c : characters)
        c->GetSceneObject().GetComponent<ObjectCollision>()->Event_ObjectStay.Subscribe(
            [&](const ContactReport&) { ++meetings; });
    const float dt = host.PhysicsStep();
    InputFeed::TouchDown(0, {640, 360});
    host.Frame(dt);
    InputFeed::TouchMove(0, {670, 380});  // held there for the whole run
    int step = 0;
    for (; step < 1000; ++step) {
        steer(step);
        host.Frame(dt);
    }
    const uint64_t before = AllocCounter::Count();
    meetings = 0;
    for (auto _ : state) {
        steer(step++);
        host.Frame(dt);
    }
    int alive = 0;
    for (const Ref<Character>& c : characters) alive += c && !c->IsDead() ? 1 : 0;
    state.counters["alive"] = alive;
    // Each touching pair is heard by both of its characters.
    state.counters["meetings"] =
        benchmark::Counter(static_cast<double>(meetings) / 2, benchmark::Counter::kAvgIterations);
    state.counters["allocs"] = benchmark::Counter(static_cast<double>(AllocCounter::Count() - before),
                                                  benchmark::Counter::kAvgIterations);
    state.counters["stays"] =
        benchmark::Counter(static_cast<double>(stays), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ArenaStep_WithGame);

}  // namespace
