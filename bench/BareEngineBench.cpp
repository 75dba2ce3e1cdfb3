// The arena of BM_ArenaStep_PhysicsOnly built straight on Bullet, with the fastest setup found for
// it: the floor for our runtime to measure itself against. Same shapes, masses, locks and steering;
// a step reads the touching pairs as any game must.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <memory>
#include <vector>

#include "ArenaSteering.h"
#include "support/AllocCounter.h"

namespace {

// Group bits for the broadphase, which pairs two objects only if each one's group is in the
// other's mask. Statics carry mask Moving, so static against static gives 1 & 2 = 0 and no pair is
// made, while characters meet both kinds.
constexpr int Static = 1;
constexpr int Moving = 2;

struct BareArena {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};

    btStaticPlaneShape floorShape{btVector3(0, 1, 0), 0};
    btBoxShape wallXShape{btVector3(0.5f, 1.5f, 20)};
    btBoxShape wallZShape{btVector3(20, 1.5f, 0.5f)};
    btSphereShape foodShape{0.35f};
    btCapsuleShape characterShape{0.5f, 1.0f};
    // The world keeps raw pointers to these objects, and they are declared after it, so they are
    // destroyed before it. The destructor must therefore take them out of the world first.
    std::vector<std::unique_ptr<btCollisionObject>> statics;
    std::vector<std::unique_ptr<btRigidBody>> characters;

    BareArena() {
        world.setGravity(btVector3(0, -9.81f, 0));
        // Boxes are refreshed for active objects only. A static keeps the box computed when it was
        // added, so its transform must be set before that and not changed later.
        world.setForceUpdateAllAabbs(false);
        world.getSolverInfo().m_linearSlop = 0.005f;
        AddStatic(floorShape, {0, 0, 0}, false);
        for (float side : {-1.0f, 1.0f}) {
            AddStatic(wallXShape, {20 * side, 1.5f, 0}, false);
            AddStatic(wallZShape, {0, 1.5f, 20 * side}, false);
        }
        // Ten rows of twenty, resting on the floor as the height equals the radius. For i = 45:
        // column 5, row 2, so x = 9.5 - 18 = -8.5 and z = 7.6 - 17 = -9.4.
        for (int i = 0; i < 200; ++i)
            AddStatic(foodShape,
                      {static_cast<float>(i % 20) * 1.9f - 18, 0.35f, static_cast<float>(i / 20) * 3.8f - 17},
                      true);
        for (int i = 0; i < 20; ++i) {
            const float angle = static_cast<float>(i) * 2 * Pi / 20;
            AddCharacter({8 * std::cos(angle), 1, 8 * std::sin(angle)});
        }
    }

    ~BareArena() {
        for (auto& c : characters) world.removeRigidBody(c.get());
        for (auto& s : statics) world.removeCollisionObject(s.get());
    }

    void AddStatic(btCollisionShape& shape, btVector3 position, bool trigger) {
        auto object = std::make_unique<btCollisionObject>();
        object->setCollisionShape(&shape);
        object->setWorldTransform(btTransform(btQuaternion::getIdentity(), position));
        // A trigger still gets contact manifolds, so it shows up in TouchingPairs, but the solver
        // doesn't push anything away from it.
        object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                                  (trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
        world.addCollisionObject(object.get(), Static, Moving);
        object->forceActivationState(ISLAND_SLEEPING);
        statics.push_back(std::move(object));
    }

    void AddCharacter(btVector3 position) {
        btVector3 inertia;
        characterShape.calculateLocalInertia(1.0f, inertia);
        // Without a motion state the body takes its pose from m_startWorldTransform, so the origin
        // has to be set before the body is built.
        btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, &characterShape, inertia);
        info.m_startWorldTransform.setOrigin(position);
        info.m_angularDamping = 0.05f;
        auto body = std::make_unique<btRigidBody>(info);
        body->setAngularFactor(btVector3(0, 1, 0));
        // Turning about one axis only: the gyroscopic term is zero work wasted.
        body->setFlags(body->getFlags() & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
        // A sleeping body would ignore the steering, since applying a force does not wake it.
        body->forceActivationState(DISABLE_DEACTIVATION);
        world.addRigidBody(body.get(), Moving, Static | Moving);
        characters.push_back(std::move(body));
    }

    // Out of line, so that profiles name it.
    [[gnu::noinline]] void Step(int step, float dt) {
        // Bullet clears the forces at the end of stepSimulation, so each step has to apply them
        // anew.
        for (size_t i = 0; i < characters.size(); ++i) {
            const btVector3& p = characters[i]->getWorldTransform().getOrigin();
            const Vec3 force = ArenaSteeringForce(i, {p.x(), p.y(), p.z()}, step);
            characters[i]->applyCentralForce(btVector3(force.x, force.y, force.z));
        }
        // Zero substeps means one step of exactly dt, with no leftover time carried over.
        world.stepSimulation(dt, 0, dt);
        benchmark::DoNotOptimize(TouchingPairs());
    }

    int TouchingPairs() {
        int touching = 0;
        for (int m = 0; m < dispatcher.getNumManifolds(); ++m) {
            const btPersistentManifold& manifold = *dispatcher.getManifoldByIndexInternal(m);
            for (int i = 0; i < manifold.getNumContacts(); ++i) {
                // A manifold can hold points that are close but still apart, with a positive
                // distance. The first point at or below zero counts the pair, and the break keeps
                // several such points from counting it again.
                if (manifold.getContactPoint(i).getDistance() <= 0) {
                    ++touching;
                    break;
                }
            }
        }
        return touching;
    }
};

void BM_ArenaStep_BareEngine(benchmark::State& state) {
    auto arena = std::make_unique<BareArena>();
    const float dt = 0.02f;
    int step = 0;
    // Settles the arena before allocations are counted. The measured loop goes on from step 1000,
    // so the steering targets don't jump.
    for (; step < 1000; ++step) arena->Step(step, dt);
    const uint64_t allocsBefore = AllocCounter::Count();
    for (auto _ : state) arena->Step(step++, dt);
    state.counters["allocs"] = benchmark::Counter(static_cast<double>(AllocCounter::Count() - allocsBefore),
                                                  benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ArenaStep_BareEngine);

}  // namespace
