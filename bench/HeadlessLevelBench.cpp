// The game's own level played headless by the autoplay bot: how many game seconds one wall-clock
// second plays, the cost of one steady frame of that level, and the physics alone of the same
// bodies in the same state.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "app/bot/AutoplayBot.h"
#include "game/flow/LevelController.h"
#include "platform/World.h"
#include "runtime/core/Host.h"
#include "runtime/physics/BodyProxy.h"
#include "runtime/physics/ColliderProxy.h"
#include "runtime/physics/EngineAllocations.h"
#include "runtime/physics/PhysicsWorld.h"
#include "support/AllocCounter.h"
#include "support/OwnDataRun.h"

namespace {

constexpr float FrameTime = 1.0f / 60.0f;
constexpr float LevelSeconds = 30.0f;

// The game's own level, loaded past the tutorial, and the bot that plays it.
struct PlayedLevel {
    OwnDataRun run;
    Host& host = run.host;
    AutoplayBot bot{[](const InputOp& op) { op.Apply(); }};

    explicit PlayedLevel(uint64_t seed = 11) : run(seed) {
        if (run.Register()) run.StartInTheLevel();
    }
    void Frame(float frameTime) {
        bot.BeforeFrame(frameTime);
        host.Frame(frameTime);
    }
};

void BM_FullLevelWithTheBot(benchmark::State& state) {
    double simulated = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        auto level = std::make_unique<PlayedLevel>();
        state.ResumeTiming();
        for (float t = 0; t < LevelSeconds; t += FrameTime) level->Frame(FrameTime);
        simulated += LevelSeconds;
        state.PauseTiming();
        level.reset();
        state.ResumeTiming();
    }
    state.counters["game_s_per_s"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FullLevelWithTheBot)->Unit(benchmark::kMillisecond);

// Frames of one physics step each, a few seconds into the level, so the figure compares with the
// physics step below. 500 steps are 10 of the level's 30 s: the run stays inside the one level it
// started in (and says so when the bot's level ended early).
constexpr int WarmUpSteps = 200;
constexpr int SteadySteps = 500;

// A seed whose bot plays through the measured window (with 11 it loses 9 s into the window).
constexpr uint64_t SteadySeed = 3;

void BM_LevelSteadyFrame(benchmark::State& state) {
    PlayedLevel level(SteadySeed);
    const float step = level.host.PhysicsStep();
    for (int i = 0; i < WarmUpSteps; ++i) level.Frame(step);
    const Ref<LevelController> controller = FindObjectOfType<LevelController>();
    const uint64_t before = AllocCounter::Count(), engineBefore = EngineAllocations::Count();
    for (auto _ : state) level.Frame(step);
    state.counters["allocs"] = benchmark::Counter(static_cast<double>(AllocCounter::Count() - before),
                                                  benchmark::Counter::kAvgIterations);
    state.counters["engine_allocs"] = benchmark::Counter(
        static_cast<double>(EngineAllocations::Count() - engineBefore), benchmark::Counter::kAvgIterations);
    if (!controller || controller.Get() != LevelController::Instance())
        state.SkipWithError("the level ended during the run");
}
BENCHMARK(BM_LevelSteadyFrame)->Iterations(SteadySteps)->Repetitions(3);

void BM_LevelPhysicsOnly(benchmark::State& state) {
    PlayedLevel level;
    const float step = level.host.PhysicsStep();
    for (int i = 0; i < WarmUpSteps; ++i) level.Frame(step);
    PhysicsWorld& physics = *level.host.System<PhysicsWorld>();
    for (auto _ : state) physics.OnPhysicsStep(step);
    state.counters["objects"] = physics.EngineWorld().getNumCollisionObjects();
}
BENCHMARK(BM_LevelPhysicsOnly);

// The engine objects of the level's state above, rebuilt straight on Bullet with the best setup
// found: every shape direct, the layer table as broadphase masks (statics never pair with
// statics), the engine's own damping for drag, resting bodies free to sleep, and each trigger on a
// body moved to it before the step. It steps the same, without game code, and reads the touching
// pairs as the runtime does.
class BareLevel {
public:
    BareLevel(const btDiscreteDynamicsWorld& source, const LayerTable& layers, float step) {
        world.setGravity(source.getGravity());
        world.setForceUpdateAllAabbs(false);
        world.getSolverInfo().m_linearSlop = source.getSolverInfo().m_linearSlop;
        const btCollisionObjectArray& objects = source.getCollisionObjectArray();
        std::vector<std::pair<const btCollisionObject*, btRigidBody*>> bodies;
        for (int i = 0; i < objects.size(); ++i)
            if (const btRigidBody* body = btRigidBody::upcast(objects[i]);
                body && !body->isStaticOrKinematicObject())
                bodies.emplace_back(body, AddBody(*body, layers, step));
        for (int i = 0; i < objects.size(); ++i) {
            const btCollisionObject& o = *objects[i];
            if (btRigidBody::upcast(&o) && !o.isStaticOrKinematicObject()) continue;
            btCollisionObject* copy = AddObject(o, layers);
            // A trigger on a body: find the body whose pose it keeps.
            if (o.isKinematicObject())
                for (const auto& [original, body] : bodies)
                    if (ColliderProxy::BodyOf(o) == ColliderProxy::BodyOf(*original))
                        followers.push_back(
                            {copy, body, original->getWorldTransform().inverse() * o.getWorldTransform()});
        }
    }

    ~BareLevel() {
        btCollisionObjectArray& objects = world.getCollisionObjectArray();
        for (int i = objects.size() - 1; i >= 0; --i) world.removeCollisionObject(objects[i]);
    }

    [[gnu::noinline]] int Step(float dt) {
        for (const Follower& f : followers)
            f.object->setWorldTransform(f.body->getWorldTransform() * f.offset);
        world.stepSimulation(dt, 0, dt);
        int touching = 0;
        for (int m = 0; m < dispatcher.getNumManifolds(); ++m) {
            const btPersistentManifold& manifold = *dispatcher.getManifoldByIndexInternal(m);
            for (int i = 0; i < manifold.getNumContacts(); ++i)
                if (manifold.getContactPoint(i).getDistance() <= 0) {
                    ++touching;
                    break;
                }
        }
        return touching;
    }

private:
    // Layers 0..14 of moving objects in the low bits, of static ones in the high bits: a static's
    // mask names moving layers only.
    static constexpr int StaticShift = 15;

    struct Follower {
        btCollisionObject* object;
        btRigidBody* body;
        btTransform offset;
    };

    static int Group(uint64_t layerBits, bool isStatic) {
        const int low = static_cast<int>(layerBits & 0x7fff);
        return isStatic ? low << StaticShift : low;
    }
    static int Mask(uint64_t layerBits, const LayerTable& layers, bool isStatic) {
        int collides = 0;
        for (int k = 0; k < StaticShift; ++k)
            if (layers.Collide(layerBits, uint64_t{1} << k)) collides |= 1 << k;
        return isStatic ? collides : collides | (collides << StaticShift);
    }

    btRigidBody* AddBody(const btRigidBody& b, const LayerTable& layers, float step) {
        const float mass = 1.0f / b.getInvMass();
        const btVector3& inv = b.getInvInertiaDiagLocal();
        const btVector3 inertia(inv.x() ? 1 / inv.x() : 0, inv.y() ? 1 / inv.y() : 0,
                                inv.z() ? 1 / inv.z() : 0);
        btRigidBody::btRigidBodyConstructionInfo info(
            mass, nullptr, const_cast<btCollisionShape*>(b.getCollisionShape()), inertia);
        info.m_startWorldTransform = b.getWorldTransform();
        // v / (1 + drag x step) every step, as the engine's damping: (1 - d)^step = 1 / (1 + drag x step).
        const Rigidbody& owner = static_cast<const BodyProxy*>(b.getUserPointer())->Owner();
        info.m_linearDamping = 1 - std::pow(1 / (1 + owner.Drag() * step), 1 / step);
        info.m_angularDamping = 1 - std::pow(1 / (1 + owner.AngularDrag() * step), 1 / step);
        auto body = std::make_unique<btRigidBody>(info);
        body->setLinearFactor(b.getLinearFactor());
        body->setAngularFactor(b.getAngularFactor());
        body->setFlags(b.getFlags());
        body->setGravity(b.getGravity());
        body->setLinearVelocity(b.getLinearVelocity());
        body->setAngularVelocity(b.getAngularVelocity());
        const uint64_t bits = ColliderProxy::LayersOf(b);
        world.addRigidBody(body.get(), Group(bits, false), Mask(bits, layers, false));
        btRigidBody* raw = body.get();
        owned.push_back(std::move(body));
        return raw;
    }

    btCollisionObject* AddObject(const btCollisionObject& o, const LayerTable& layers) {
        auto copy = std::make_unique<btCollisionObject>();
        copy->setCollisionShape(const_cast<btCollisionShape*>(o.getCollisionShape()));
        copy->setWorldTransform(o.getWorldTransform());
        copy->setCollisionFlags(o.getCollisionFlags());
        const bool isStatic = o.isStaticObject();
        const uint64_t bits = ColliderProxy::LayersOf(o);
        world.addCollisionObject(copy.get(), Group(bits, isStatic), Mask(bits, layers, isStatic));
        copy->forceActivationState(isStatic ? ISLAND_SLEEPING : DISABLE_DEACTIVATION);
        btCollisionObject* raw = copy.get();
        owned.push_back(std::move(copy));
        return raw;
    }

    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    std::vector<std::unique_ptr<btCollisionObject>> owned;
    std::vector<Follower> followers;
};

void BM_LevelState_BareEngine(benchmark::State& state) {
    PlayedLevel level;
    const float step = level.host.PhysicsStep();
    for (int i = 0; i < WarmUpSteps; ++i) level.Frame(step);
    const PhysicsWorld& physics = *level.host.System<PhysicsWorld>();
    BareLevel bare(physics.EngineWorld(), physics.Layers(), step);
    for (auto _ : state) benchmark::DoNotOptimize(bare.Step(step));
    state.counters["objects"] = physics.EngineWorld().getNumCollisionObjects();
}
BENCHMARK(BM_LevelState_BareEngine);

}  // namespace
