// Impulses, forces, drag, locks and gravity on real Bullet bodies.
#include <gtest/gtest.h>

#include <cmath>

#include "PhysicsScene.h"

namespace physics_test {
namespace {

// push is a momentum change for Impulse and a force for Force; both are divided by the mass to
// give a velocity change, the force after multiplying by the step.
struct PushCase {
    const char* name;
    ForceMode mode;
    float mass;
    float drag;
    Vec3 push;
};

// PhysicsTest already brings in the GoogleTest base class, so the parameter comes through
// WithParamInterface; TestWithParam would inherit that base a second time.
class BodyPush : public PhysicsTest, public ::testing::WithParamInterface<PushCase> {};

// An impulse shows at once; a force shows after the step it was given for and lasts that step only.
// Either way drag then divides the velocity by (1 + drag x step) every step.
TEST_P(BodyPush, ChangesTheVelocityAsDocumented) {
    const PushCase& c = GetParam();
    // The expected values hold no gravity term, so they rely on the helper's body starting at rest
    // with gravity off.
    const Made m = MakeSphereBody("Body", {0, 0, 0});
    m.body->SetMass(c.mass);
    m.body->SetDrag(c.drag);
    m.body->AddForce(c.push, c.mode);

    const bool impulse = c.mode == ForceMode::Impulse;
    // Checked before any step: HeavyImpulse already moves at 8 / 4 = 2 m/s here, while a force
    // case is still at zero.
    ExpectNear(m.body->Velocity(), impulse ? c.push / c.mass : Vec3::Zero());
    const float slow = 1.0f + c.drag * step;
    // PushedDrag: (0, -4, 6) / 2 = (0, -2, 3), then divided by 1 + 2 x 0.02 = 1.04 gives about (0,
    // -1.92, 2.88). HeavyForceWithDrag: 50 x 0.02 / 10 = 0.1, divided by 1.06 gives about 0.094,
    // so drag also acts in the step that applies the force.
    Vec3 expected = (impulse ? c.push / c.mass : c.push * step / c.mass) / slow;
    // The later rounds divide by the drag factor and add nothing, so a force that lived on past
    // its step would fail here.
    for (int i = 0; i < 3; ++i) {
        host.PhysicsFrames(1);
        ExpectNear(m.body->Velocity(), expected);
        expected = expected / slow;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BodyPush,
    ::testing::Values(PushCase{"UnitImpulse", ForceMode::Impulse, 1, 0, {2, 0, 0}},
                      PushCase{"HeavyImpulse", ForceMode::Impulse, 4, 0, {0, 0, 8}},
                      PushCase{"LightImpulseWithDrag", ForceMode::Impulse, 0.5f, 1, {1, 1, 0}},
                      PushCase{"PushedDrag", ForceMode::Impulse, 2, 2, {0, -4, 6}},
                      // 50 x 0.02 = 1: halves the velocity every step, which engine damping cannot express
                      PushCase{"DragAboveOne", ForceMode::Impulse, 1, 50, {10, 0, 0}},
                      PushCase{"UnitForce", ForceMode::Force, 1, 0, {100, 0, 0}},
                      PushCase{"HeavyForceWithDrag", ForceMode::Force, 10, 3, {0, 50, -50}}),
    CaseName());

using BodyMotion = PhysicsTest;

TEST_F(BodyMotion, ForcesGivenBeforeAStepAddUpForThatStep) {
    const Made m = MakeSphereBody("Body", {0, 0, 0});
    m.body->AddForce({10, 0, 0});
    m.body->AddForce({0, 0, -20});
    // The impulse counts in full and the forces for one step: x becomes 0.5 + 10 x 0.02 = 0.7 and
    // z becomes -20 x 0.02 = -0.4. Mass 1 and no drag are assumed.
    m.body->AddForce({0.5f, 0, 0}, ForceMode::Impulse);
    host.PhysicsFrames(1);
    ExpectNear(m.body->Velocity(), {0.5f + 10 * step, 0, -20 * step});
}

TEST_F(BodyMotion, AngularDragSlowsTheSpin) {
    const Made m = MakeSphereBody("Body", {0, 0, 0});
    // Pins the default before the next line replaces it.
    EXPECT_FLOAT_EQ(m.body->AngularDrag(), 0.05f);
    m.body->SetAngularDrag(2.0f);
    m.body->SetAngularVelocity({0, 3, 0});
    host.PhysicsFrames(10);
    // Angular drag follows the same rule as linear drag: 3 divided ten times by 1.04 leaves about
    // 2.03.
    ExpectNear(m.body->AngularVelocity(), {0, 3.0f / std::pow(1.0f + 2.0f * step, 10.0f), 0});
}

struct GravityCase {
    const char* name;
    bool useGravity;
    Vec3 worldGravity;
    float expectedVy;  // after one step
};

class BodyGravity : public PhysicsTest, public ::testing::WithParamInterface<GravityCase> {};

TEST_P(BodyGravity, PullsOnlyBodiesThatUseIt) {
    const GravityCase& c = GetParam();
    // Gravity is set through static functions, so this also shows that a value set by a case that
    // ran earlier has not carried over.
    EXPECT_EQ(Physics::Gravity(), Vec3(0, -9.81f, 0));
    Physics::SetGravity(c.worldGravity);
    const Made early = MakeSphereBody("Early", {0, 0, 0});
    early.body->SetUseGravity(c.useGravity);
    const Made late = MakeSphereBody("Late", {5, 0, 0});
    late.body->SetUseGravity(c.useGravity);
    host.PhysicsFrames(1);
    for (const Made* m : {&early, &late}) ExpectNear(m->body->Velocity(), {0, c.expectedVy, 0});
}

// One step from rest gives gravity x 0.02, so -0.1962 for the default. With gravity off the result
// is 0 whatever the world's value.
INSTANTIATE_TEST_SUITE_P(Cases, BodyGravity,
                         ::testing::Values(GravityCase{"Default", true, {0, -9.81f, 0}, -9.81f * 0.02f},
                                           GravityCase{"Stronger", true, {0, -20, 0}, -20 * 0.02f},
                                           GravityCase{"Off", false, {0, -9.81f, 0}, 0},
                                           GravityCase{"OffWithStronger", false, {0, -20, 0}, 0}),
                         CaseName());

TEST_F(BodyMotion, GravityCanBeSwitchedWhileFalling) {
    const Made m = MakeSphereBody("Body", {0, 10, 0});
    m.body->SetUseGravity(true);
    host.PhysicsFrames(5);
    // Switching gravity off must end the pull but keep the speed gained: -9.81 x 5 x 0.02 = -0.981
    // m/s, unchanged after five more steps.
    m.body->SetUseGravity(false);
    const Vec3 falling = m.body->Velocity();
    EXPECT_NEAR(falling.y, -9.81f * 5 * step, 1e-4f);
    host.PhysicsFrames(5);
    ExpectNear(m.body->Velocity(), falling);
}

// The flags are in the order x, y, z and true means locked. A locked axis expects 0 in the
// matching vector.
struct LockCase {
    const char* name;
    bool position[3];
    bool rotation[3];
    Vec3 expectedVelocity;  // after an impulse (1, 2, 3) and a step under gravity
    Vec3 expectedSpin;      // after asking for a spin (1, 2, 3)
};

class BodyLocks : public PhysicsTest, public ::testing::WithParamInterface<LockCase> {};

TEST_P(BodyLocks, KeepLockedAxesStill) {
    const LockCase& c = GetParam();
    const Made m = MakeSphereBody("Body", {0, 0, 0});
    m.body->SetUseGravity(true);
    // The default angular drag would shave a little off the spin in the first step, and the
    // expected spins have no term for it.
    m.body->SetAngularDrag(0.0f);
    // The locks go on before the push and the spin, so the test covers motion that is asked for on
    // an axis already locked.
    m.body->SetFreezePosition(c.position[0], c.position[1], c.position[2]);
    m.body->SetFreezeRotation(c.rotation[0], c.rotation[1], c.rotation[2]);
    m.body->AddForce({1, 2, 3}, ForceMode::Impulse);
    m.body->SetAngularVelocity({1, 2, 3});
    host.PhysicsFrames(1);
    ExpectNear(m.body->Velocity(), c.expectedVelocity);
    ExpectNear(m.body->AngularVelocity(), c.expectedSpin);
    host.PhysicsFrames(20);
    const Vec3 p = m.object->GetTransform().Position();
    const float locked[3] = {p.x, p.y, p.z};
    for (int axis = 0; axis < 3; ++axis) {
        if (c.position[axis]) {
            // Exact on purpose: the body starts at 0, and a locked axis may not drift at all over
            // the 21 steps, not even by rounding.
            EXPECT_EQ(locked[axis], 0.0f) << "axis " << axis;
        }
    }
}

// About -0.196, so a free y axis ends at 2 - 0.196 = 1.804 after the impulse and one step. Where y
// is locked both parts vanish and the row says 0.
constexpr float FallOneStep = -9.81f * 0.02f;

INSTANTIATE_TEST_SUITE_P(
    Cases, BodyLocks,
    ::testing::Values(
        LockCase{"None", {false, false, false}, {false, false, false}, {1, 2 + FallOneStep, 3}, {1, 2, 3}},
        LockCase{"Height", {false, true, false}, {false, false, false}, {1, 0, 3}, {1, 2, 3}},
        LockCase{"Plane", {true, false, true}, {false, false, false}, {0, 2 + FallOneStep, 0}, {1, 2, 3}},
        LockCase{"Upright", {false, true, false}, {true, false, true}, {1, 0, 3}, {0, 2, 0}},
        LockCase{"NoTurn", {false, false, false}, {true, true, true}, {1, 2 + FallOneStep, 3}, {0, 0, 0}}),
    CaseName());

// A box of 1 x 2 x 3 m tumbling freely: its spin wanders, while its angular momentum in the world
// stays put. (Bodies that may turn about one axis only are spared this work; one that may turn
// freely must not be.)
TEST_F(BodyMotion, AFreelyTumblingBodyKeepsItsAngularMomentum) {
    SceneObject* o = SceneObject::Create("Box");
    auto* body = o->AddComponent<Rigidbody>();
    body->SetUseGravity(false);
    // Drag would drain the angular momentum that the test expects to be kept.
    body->SetAngularDrag(0.0f);
    o->AddComponent<BoxCollider>()->SetSize({1, 2, 3});
    // The moments of a solid box, (b² + c²) / 12 for the two sides across each axis: 13/12, 10/12
    // and 5/12. They differ, which is what makes the spin wander. The mass is left at its default,
    // which must be 1 for these to hold.
    const Vec3 inertia = Vec3{4 + 9, 1 + 9, 1 + 4} * (1.0f / 12);  // mass 1
    const auto momentum = [&] {
        const Quat r = o->GetTransform().Rotation();
        // The moments are constant in the box's own frame only, so the spin is turned into that
        // frame, scaled there, and the result is turned back to the world.
        const Vec3 local = r.Inverse() * body->AngularVelocity();
        return r * Vec3::Scale(inertia, local);
    };
    const Vec3 spin{1, 2, 0.5f};
    body->SetAngularVelocity(spin);
    const Vec3 start = momentum();
    host.PhysicsFrames(100);
    // The two checks work as a pair. A body whose spin simply stayed constant would fail the
    // first, and its momentum would swing with its rotation. The second allows 2 % for integration
    // error over 100 steps, about 0.04 of a starting length near 2.
    EXPECT_GT((body->AngularVelocity() - spin).Length(), 0.2f);
    EXPECT_LT((momentum() - start).Length(), 0.02f * start.Length());
}

TEST_F(BodyMotion, ABodyMovedByGameCodeGoesOnFromThereAtItsSpeed) {
    const Made m = MakeSphereBody("Body", {0, 0, 0});
    m.body->SetVelocity({1, 0, 0});
    host.PhysicsFrames(3);
    // Replaces the 0.06 m travelled so far. The next step starts from the new place at the kept
    // speed: 10 + 1 x 0.02 = 10.02.
    m.object->GetTransform().SetPosition({10, 5, 0});
    host.PhysicsFrames(1);
    ExpectNear(m.object->GetTransform().Position(), {10 + step, 5, 0});
    ExpectNear(m.body->Velocity(), {1, 0, 0});
}

TEST_F(BodyMotion, AKinematicBodyFollowsItsTransformOnly) {
    const Made m = MakeSphereBody("Body", {0, 0, 0});
    m.body->SetIsKinematic(true);
    m.body->SetUseGravity(true);
    // At mass 1 this impulse alone would carry a dynamic body 2 m per step, so a position still at
    // zero shows that impulse, force and gravity are all ignored.
    m.body->AddForce({100, 0, 0}, ForceMode::Impulse);
    m.body->AddForce({100, 0, 0});
    host.PhysicsFrames(5);
    ExpectNear(m.object->GetTransform().Position(), Vec3::Zero());
    m.object->GetTransform().SetPosition({1, 0, 0});
    host.PhysicsFrames(1);
    ExpectNear(m.object->GetTransform().Position(), {1, 0, 0});
}

TEST_F(BodyMotion, BodiesMadeOrPushedDuringReportsKeepTheirForceForTheNextStep) {
    const Made volume = MakeStaticSphere("Volume", {0, 0, 0}, 1.0f, true);
    const Made mover = MakeSphereBody("Mover", {-1.4f, 0, 0});
    Rigidbody* spawned = nullptr;
    // Runs while contacts are being reported, when the step's motion is already done. Forces given
    // here must wait for the next step instead of being lost or applied at once.
    volume.probe->onBegin = [&](SceneObject&) {
        SceneObject* o = SceneObject::Create("Spawned");
        o->GetTransform().SetPosition({0, 10, 0});
        spawned = o->AddComponent<Rigidbody>();
        spawned->SetUseGravity(false);
        spawned->SetMass(2.0f);
        spawned->AddForce({10, 0, 0});
        mover.body->AddForce({0, 0, 50});
    };
    host.PhysicsFrames(1);
    ASSERT_NE(spawned, nullptr);
    ExpectNear(spawned->Velocity(), Vec3::Zero());
    ExpectNear(mover.body->Velocity(), Vec3::Zero());
    host.PhysicsFrames(1);
    // The force is spent in this one step: 10 x 0.02 / 2 = 0.1 m/s for the spawned body and 50 x
    // 0.02 = 1 m/s for the mover. The third step must leave the 0.1 as it is.
    ExpectNear(spawned->Velocity(), {10 * step / 2, 0, 0});
    ExpectNear(mover.body->Velocity(), {0, 0, 50 * step});
    host.PhysicsFrames(1);
    ExpectNear(spawned->Velocity(), {10 * step / 2, 0, 0});
}

}  // namespace
}  // namespace physics_test
