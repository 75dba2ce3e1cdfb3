// A steady physics step allocates nothing: neither our code nor the engine.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "PhysicsScene.h"
#include "platform/Registry.h"
#include "runtime/physics/EngineAllocations.h"
#include "support/AllocCounter.h"

namespace physics_test {
namespace {

// Counts reports without storing them (a recording probe would allocate).
class ContactCounter final : public Component {
public:
    static void Describe(TypeBuilder<ContactCounter>&) {}
    int solid = 0;
    int trigger = 0;

protected:
    // Begin, persist and end share one tally, since the test needs to know just that solid reports
    // arrived.
    void OnContactBegin(const ContactReport&) override { ++solid; }
    void OnContactPersist(const ContactReport&) override { ++solid; }
    void OnContactEnd(const ContactReport&) override { ++solid; }
    void OnTriggerEnter(SceneObject&) override { ++trigger; }
    void OnTriggerStay(SceneObject&) override { ++trigger; }
    void OnTriggerLeave(SceneObject&) override { ++trigger; }
};
REGISTER_COMPONENT(ContactCounter);

using PhysicsAllocations = PhysicsTest;

TEST_F(PhysicsAllocations, SteadyStepsAllocateNothing) {
    std::vector<ContactProbe*> probes;
    probes.push_back(MakeStaticBox("Floor", {0, -0.5f, 0}, {20, 1, 20}).probe);
    // Four walls at x and z of plus and minus 10 close off the floor, so the characters cannot run
    // off its edge.
    for (float side : {-1.0f, 1.0f}) {
        probes.push_back(MakeStaticBox("WallX", {10 * side, 1, 0}, {1, 2, 20}).probe);
        probes.push_back(MakeStaticBox("WallZ", {0, 1, 10 * side}, {20, 2, 1}).probe);
    }
    for (int i = 0; i < 100; ++i) {
        // Lays a 10 by 10 grid with 1.8 m spacing: i = 37 is column 7, row 3, so x = 4.6 and z =
        // -2.6. The height equals the radius, so the spheres sit on the floor.
        const Vec3 at{static_cast<float>(i % 10) * 1.8f - 8, 0.3f, static_cast<float>(i / 10) * 1.8f - 8};
        probes.push_back(MakeStaticSphere("Food", at, 0.3f, true).probe);
    }
    std::vector<Rigidbody*> characters;
    std::vector<ContactCounter*> counters;
    for (int i = 0; i < 10; ++i) {
        const Made c =
            MakeCapsuleBody("Character", {static_cast<float>(i) * 1.5f - 7, 1, 0}, 0.5f, 2.0f, true);
        c.body->SetFreezeRotation(true, false, true);
        characters.push_back(c.body);
        probes.push_back(c.probe);
        // A second listener on the same object. The probe is silenced below, so this one supplies
        // the proof that reports arrived.
        counters.push_back(c.object->AddComponent<ContactCounter>());
    }
    // Everyone runs for the middle, so bodies keep meeting, touching and parting, and food keeps
    // being entered and left.
    auto run = [&](int steps) {
        for (int s = 0; s < steps; ++s) {
            for (Rigidbody* body : characters) {
                const Vec3 p = body->GetTransform().Position();
                // Pushes with a constant force of 15 towards a target on the line z = 3 that
                // swings between x = -5 and 5, about once every 126 steps.
                body->AddForce(
                    Vec3{-p.x + std::sin(static_cast<float>(s) * 0.05f) * 5, 0, -p.z + 3}.Normalized() * 15);
            }
            host.PhysicsFrames(1);
        }
    };
    // Recording stops before the warm-up, because a growing `heard` list would allocate during the
    // measured steps.
    for (ContactProbe* p : probes) p->recording = false;
    // Warm-up: containers that grow to their working size do so here, before the counts are taken.
    run(1000);

    // The engine's counter is a running total, so the test compares it with its value from just
    // before the measured steps.
    const uint64_t engineBefore = EngineAllocations::Count();
    const AllocScope scope;
    run(300);
    EXPECT_EQ(scope.Allocations(), 0u);
    EXPECT_EQ(EngineAllocations::Count() - engineBefore, 0u);

    // Without any reports the zero counts above would prove little. These totals run from the
    // start and include the warm-up.
    int solid = 0, trigger = 0;
    for (const ContactCounter* c : counters) {
        solid += c->solid;
        trigger += c->trigger;
    }
    EXPECT_GT(solid, 0);
    EXPECT_GT(trigger, 0);
}

}  // namespace
}  // namespace physics_test
