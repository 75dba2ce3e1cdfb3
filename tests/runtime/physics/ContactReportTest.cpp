// Begin / persist / end and enter / stay / leave reports, on real Bullet.
#include <gtest/gtest.h>

#include <cmath>

#include "PhysicsScene.h"
#include "platform/Registry.h"

namespace physics_test {
namespace {

using ContactReports = PhysicsTest;

// Pushes two bodies into each other along x until they have been touching for `restSteps` steps.
// Answers false when they never met.
bool PressTogether(Host& host, const Made& left, const Made& right, int restSteps) {
    // Counts steps from the first begin onward, the step of that begin included. It tests whether
    // a begin was ever recorded, not whether the pair still touches, so callers must pass bodies
    // whose probes have heard no begin yet.
    int touching = 0;
    // Stops at whichever comes first, enough touching steps or 400 steps in all, so bodies that
    // miss each other fail the caller's assertion instead of looping forever.
    for (int i = 0; i < 400 && touching < restSteps; ++i) {
        left.body->AddForce({20, 0, 0});
        right.body->AddForce({-20, 0, 0});
        host.PhysicsFrames(1);
        if (left.probe->Count("begin") > 0) ++touching;
    }
    // The loop leaves as soon as the count reaches `restSteps`, so equality is enough here. With
    // `restSteps` at 0 no step runs and the answer is true.
    return touching == restSteps;
}

// The capsules have radius 0.5 and start with centres 3 m apart, which leaves a 2 m gap to close
// before the counting starts.
TEST_F(ContactReports, TwoCapsulesBeginOnceTouchEveryStepAndEndOnce) {
    const Made a = MakeCapsuleBody("A", {-1.5f, 0, 0});
    const Made b = MakeCapsuleBody("B", {1.5f, 0, 0});
    ASSERT_TRUE(PressTogether(host, a, b, 80));

    // Long after meeting they are at rest against each other, and still touching every step.
    EXPECT_LT(a.body->Velocity().Length(), 0.05f);
    // PressTogether counted 80 touching steps. The first gave the begin and the other 79 gave one
    // persist apiece, so a report lost or doubled on either side shifts these numbers.
    for (const Made* m : {&a, &b}) {
        EXPECT_EQ(m->probe->Count("begin"), 1);
        EXPECT_EQ(m->probe->Count("persist"), 79);
        EXPECT_EQ(m->probe->Count("end"), 0);
    }

    // Sends the bodies apart at 3 m/s each. The end has to be the last thing heard, so a persist
    // arriving after it would fail the test, as would a second end.
    a.body->SetVelocity({-3, 0, 0});
    b.body->SetVelocity({3, 0, 0});
    host.PhysicsFrames(30);
    for (const Made* m : {&a, &b}) {
        EXPECT_EQ(m->probe->Count("begin"), 1);
        EXPECT_EQ(m->probe->Count("end"), 1);
        EXPECT_EQ(m->probe->heard.back().what, "end");
        // By the time of an end the shapes no longer touch, so its report carries no points and a
        // handler must not read Point(0) from it.
        EXPECT_EQ(m->probe->Last("end")->report.pointCount, 0);
    }
}

// The same contact is delivered twice, once per object, with this and other swapped and the normal
// reversed. A stands at the smaller x, so its normal is -1, leading from B towards A.
TEST_F(ContactReports, EachSideIsToldOfTheOtherWithANormalPointingAtItself) {
    const Made a = MakeCapsuleBody("A", {-1.5f, 0, 0});
    const Made b = MakeCapsuleBody("B", {1.5f, 0, 0});
    ASSERT_TRUE(PressTogether(host, a, b, 5));

    struct Side {
        const Made& receiver;
        const Made& other;
        float normalX;
    };
    for (const Side& side : {Side{a, b, -1.0f}, Side{b, a, 1.0f}}) {
        SCOPED_TRACE(side.receiver.object->Name());
        // This refers into the probe's `heard` list. It stays valid because no step runs inside
        // the loop to append to that list.
        const ContactReport& r = side.receiver.probe->Last("persist")->report;
        EXPECT_EQ(r.other, side.other.object);
        EXPECT_EQ(r.otherCollider, side.other.collider);
        EXPECT_EQ(r.thisCollider, side.receiver.collider);
        // At least one point is required first, otherwise the loop below would pass without
        // checking anything.
        ASSERT_GE(r.pointCount, 1);
        ASSERT_LE(r.pointCount, 4);
        for (int i = 0; i < r.pointCount; ++i) {
            EXPECT_NEAR(r.Point(i).normal.x, side.normalX, 1e-3f);
            // Both capsules have the same radius, so the contact point lies halfway between the
            // two centres whichever side reads it.
            EXPECT_NEAR(r.Point(i).point.x,
                        (a.object->GetTransform().Position().x + b.object->GetTransform().Position().x) / 2,
                        0.05f);
            // Zero or negative separation means the surfaces touch or overlap. A positive value
            // would be a gap, which a resting pair should not report.
            EXPECT_LE(r.Point(i).separation, 0.0f);
        }
    }
}

// The floor is 1 m thick and centred at y = -0.5, so its top is at 0. A 2 m capsule centred at
// 1.05 starts 0.05 m above it and comes to rest with its centre at 1.0.
TEST_F(ContactReports, ABodyRestingOnAStaticFloorTouchesItEveryStep) {
    const Made floor = MakeStaticBox("Floor", {0, -0.5f, 0}, {20, 1, 20});
    const Made c = MakeCapsuleBody("C", {0, 1.05f, 0}, 0.5f, 2.0f, true);
    host.PhysicsFrames(10);
    ASSERT_EQ(c.probe->Count("begin"), 1);
    // Clearing after the landing removes the begin and the first persists, so the 200 steps below
    // must give exactly 200 persists.
    c.probe->Clear();
    floor.probe->Clear();

    host.PhysicsFrames(200);
    EXPECT_NEAR(c.object->GetTransform().Position().y, 1.0f, 0.02f);
    // The floor has no Rigidbody, yet it gets the same number of reports as the capsule: one
    // moving body in the pair is enough for both sides to be told.
    for (const Made* m : {&c, &floor}) {
        EXPECT_EQ(m->probe->Count("persist"), 200);
        EXPECT_EQ(m->probe->Count("begin") + m->probe->Count("end"), 0);
    }
    // Normals point at the receiver, so the capsule above reads up and the floor below reads down
    // from the same contact.
    EXPECT_NEAR(c.probe->Last("persist")->report.Point(0).normal.y, 1.0f, 1e-3f);
    EXPECT_NEAR(floor.probe->Last("persist")->report.Point(0).normal.y, -1.0f, 1e-3f);
    EXPECT_EQ(floor.probe->Last("persist")->other, c.object);
}

// The shapes really do overlap: the 2 m boxes have centres 0.5 m apart and the 1 m radius spheres
// have centres 1 m apart. Silence therefore comes from the missing bodies, not from distance.
TEST_F(ContactReports, CollidersWithoutABodyNeverReportEachOther) {
    const Made solid = MakeStaticBox("Solid", {0, 0, 0}, {2, 2, 2});
    const Made otherSolid = MakeStaticBox("OtherSolid", {0.5f, 0, 0}, {2, 2, 2});
    const Made trigger = MakeStaticSphere("Trigger", {0, 0.5f, 0}, 1.0f, true);
    const Made otherTrigger = MakeStaticSphere("OtherTrigger", {0, -0.5f, 0}, 1.0f, true);
    host.PhysicsFrames(5);
    for (const Made* m : {&solid, &otherSolid, &trigger, &otherTrigger}) EXPECT_TRUE(m->probe->heard.empty());
}

// A body passing through a static trigger volume, the body's own collider solid or a trigger.
class TriggerPass : public PhysicsTest, public ::testing::WithParamInterface<bool> {};

TEST_P(TriggerPass, EntersStaysAndLeavesOnceWithoutBeingPushed) {
    const bool moverIsTrigger = GetParam();
    const Made volume = MakeStaticSphere("Volume", {0, 0, 0}, 1.0f, true);
    const Made mover = MakeSphereBody("Mover", {-3, 0, 0}, 0.5f, moverIsTrigger);
    mover.body->SetVelocity({5, 0, 0});
    // At 5 m/s and 0.02 s a step the mover covers 0.1 m per step, so 80 steps take it from x = -3
    // to about x = 5, well past the volume.
    host.PhysicsFrames(80);

    // Compared exactly and not within a tolerance: there is no gravity here, and even a slight
    // push from the trigger would change the value.
    EXPECT_EQ(mover.body->Velocity(), Vec3(5, 0, 0));
    for (const Made* m : {&volume, &mover}) {
        SCOPED_TRACE(m->object->Name());
        const SceneObject* expectedOther = m == &volume ? mover.object : volume.object;
        ASSERT_FALSE(m->probe->heard.empty());
        EXPECT_EQ(m->probe->heard.front().what, "enter");
        EXPECT_EQ(m->probe->heard.back().what, "leave");
        // About 30 steps overlap. The first of them is the enter, which is why 29 stays are
        // expected below, with one step of slack for rounding at the edges.
        EXPECT_EQ(m->probe->Count("enter"), 1);
        EXPECT_EQ(m->probe->Count("leave"), 1);
        // Overlapping while the centres are less than 1.5 m apart: 3 m at 0.1 m a step.
        EXPECT_NEAR(m->probe->Count("stay"), 29, 1);
        for (const auto& h : m->probe->heard) EXPECT_EQ(h.other, expectedOther);
        // A pair with a trigger in it reports through enter, stay and leave alone, even when the
        // mover's own collider is solid.
        EXPECT_EQ(m->probe->Count("begin") + m->probe->Count("persist") + m->probe->Count("end"), 0);
    }
}

// Bool() runs the test with false, a solid mover, and with true, a mover that is a trigger itself.
INSTANTIATE_TEST_SUITE_P(SolidOrTriggerMover, TriggerPass, ::testing::Bool());

// How a resize reaches the shape: the collider's own size or its object's scale.
struct Growth {
    const char* name;
    // A plain function pointer, so the lambdas given below must not capture anything.
    void (*grow)(CapsuleCollider&, float factor);
};

class GrowingCapsule : public PhysicsTest, public ::testing::WithParamInterface<Growth> {};

// Resizes a standing capsule in 50 small steps, from factor 1.02 up to 2.0, while it touches the
// floor. The change of shape must neither drop the contact nor disturb the motion.
TEST_P(GrowingCapsule, KeepsItsContactAndItsVelocity) {
    const Made floor = MakeStaticBox("Floor", {0, -0.5f, 0}, {40, 1, 40});
    const Made c = MakeCapsuleBody("C", {0, 1.0f, 0}, 0.5f, 2.0f, true);
    auto& capsule = static_cast<CapsuleCollider&>(*c.collider);
    host.PhysicsFrames(20);
    ASSERT_EQ(c.probe->Count("begin"), 1);
    c.probe->Clear();
    floor.probe->Clear();

    for (int i = 1; i <= 50; ++i) {
        // Set again on each pass because the step that follows may alter the velocity. The check
        // after the resize runs before that step, so it sees the effect of the resize alone.
        c.body->SetVelocity({1, 0, 0});
        GetParam().grow(capsule, 1.0f + 0.02f * static_cast<float>(i));
        EXPECT_EQ(c.body->Velocity(), Vec3(1, 0, 0));
        host.PhysicsFrames(1);
    }
    for (const Made* m : {&c, &floor}) {
        // One persist per step on both sides. If a resize removed and re-added the shape as a new
        // contact, an end or a second begin would show up in the sum below.
        EXPECT_EQ(m->probe->Count("persist"), 50);
        EXPECT_EQ(m->probe->Count("begin") + m->probe->Count("end"), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    ByRadiusHeightOrScale, GrowingCapsule,
    ::testing::Values(Growth{"Radius", [](CapsuleCollider& c, float f) { c.SetRadius(0.5f * f); }},
                      Growth{"Height", [](CapsuleCollider& c, float f) { c.SetHeight(2.0f * f); }},
                      Growth{"Scale",
                             [](CapsuleCollider& c, float f) {
                                 // Changes the transform and leaves the collider's own radius and
                                 // height as they are, so the shape has to follow the object's
                                 // scale too.
                                 c.GetTransform().SetLocalScale({f, f, f});
                             }}),
    CaseName());

// Ways a body resting on the floor leaves the world.
enum class Leave { Deactivate, DestroyNow, DestroyAtFrameEnd };

class LeavingBody : public PhysicsTest, public ::testing::WithParamInterface<Leave> {};

// The floor is the witness: when its partner leaves the world by any of these ways, the pair is
// dropped without an end being sent to the one that stays.
TEST_P(LeavingBody, EndsItsContactsWithoutAReport) {
    const Made floor = MakeStaticBox("Floor", {0, -0.5f, 0}, {20, 1, 20});
    const Made c = MakeCapsuleBody("C", {0, 1.0f, 0}, 0.5f, 2.0f, true);
    host.PhysicsFrames(5);
    ASSERT_EQ(floor.probe->Count("begin"), 1);

    switch (GetParam()) {
        case Leave::Deactivate:
            c.object->SetActive(false);
            break;
        case Leave::DestroyNow:
            DestroyImmediate(c.object);
            break;
        case Leave::DestroyAtFrameEnd:
            Destroy(c.object);
            host.PhysicsFrames(1);  // still alive for this frame's step
            break;
    }
    // Cleared after the departure, so the persists of the earlier steps, and of the extra step in
    // the frame-end case, do not count.
    floor.probe->Clear();
    host.PhysicsFrames(10);
    EXPECT_TRUE(floor.probe->heard.empty());

    // In the two destroy cases the object and its probe are gone, so nothing below may touch `c`.
    if (GetParam() != Leave::Deactivate) return;
    // The deactivated side was not told of an end either: the last thing it heard is still a
    // persist.
    EXPECT_TRUE(c.probe->heard.back().what == "persist");
    c.object->SetActive(true);
    host.PhysicsFrames(1);
    // Back in the world, the same pair starts over.
    EXPECT_EQ(floor.probe->Count("begin"), 1);
    // This probe was not cleared, so it holds the begin from the first landing as well as the new
    // one. The floor's probe was cleared and holds one.
    EXPECT_EQ(c.probe->Count("begin"), 2);
}

INSTANTIATE_TEST_SUITE_P(AllWays, LeavingBody,
                         ::testing::Values(Leave::Deactivate, Leave::DestroyNow, Leave::DestroyAtFrameEnd));

// Both sides are due a begin in the same step. Whichever handler runs first destroys the other
// object, so the second delivery must be dropped instead of reaching a destroyed receiver.
TEST_F(ContactReports, AReceiverDestroyedByAnEarlierReportOfTheStepHearsNothing) {
    const Made a = MakeCapsuleBody("A", {-1.5f, 0, 0});
    const Made b = MakeCapsuleBody("B", {1.5f, 0, 0});
    int begins = 0;
    for (const Made* m : {&a, &b})
        m->probe->onBegin = [&begins](SceneObject& other) {
            ++begins;
            DestroyImmediate(&other);
        };
    // Taken while both objects are alive. A Ref tests false once its object is destroyed, which
    // the raw pointers in Made cannot show.
    const Ref<SceneObject> refA = a.object, refB = b.object;
    // Leaves at the first begin. Another pass would add a force to a body that has just been
    // destroyed.
    for (int i = 0; i < 100 && begins == 0; ++i) {
        a.body->AddForce({20, 0, 0});
        b.body->AddForce({-20, 0, 0});
        host.PhysicsFrames(1);
    }
    EXPECT_EQ(begins, 1);
    // Exactly one Ref must still be set. The choice of the survivor on the next line depends on
    // it, hence ASSERT.
    ASSERT_NE(static_cast<bool>(refA), static_cast<bool>(refB));
    const Made& survivor = refA ? a : b;
    host.PhysicsFrames(5);
    // The one entry is its begin. Five more steps bring no persist and no end for the partner it
    // destroyed.
    EXPECT_EQ(survivor.probe->heard.size(), 1u);
}

TEST_F(ContactReports, AChildColliderReportsAsItsOwnObjectAndIgnoresItsOwnBody) {
    const Made car = MakeCapsuleBody("Car", {0, 0, 0});
    SceneObject* bumper = SceneObject::Create("Bumper", &car.object->GetTransform());
    bumper->GetTransform().SetLocalPosition({0, 0, 1.5f});
    auto* bumperSphere = bumper->AddComponent<SphereCollider>();
    auto* bumperProbe = bumper->AddComponent<ContactProbe>();
    // A trigger around the car's own capsule: it must not hear its own body.
    SceneObject* sensor = SceneObject::Create("Sensor", &car.object->GetTransform());
    sensor->AddComponent<SphereCollider>()->SetIsTrigger(true);
    sensor->GetComponent<SphereCollider>()->SetRadius(1.0f);
    auto* sensorProbe = sensor->AddComponent<ContactProbe>();
    const Made wall = MakeStaticBox("Wall", {0, 0, 4}, {4, 4, 1});

    EXPECT_EQ(bumperSphere->AttachedBody(), car.body);
    EXPECT_EQ(wall.collider->AttachedBody(), nullptr);
    // Unhindered, the car would go 2.4 m in 60 steps. The bumper's front is 2 m ahead of the car's
    // centre and the wall's near face is at z = 3.5, so it is stopped after 1.5 m.
    car.body->SetVelocity({0, 0, 2});
    host.PhysicsFrames(60);

    ASSERT_EQ(bumperProbe->Count("begin"), 1);
    EXPECT_EQ(bumperProbe->Last("begin")->other, wall.object);
    EXPECT_EQ(bumperProbe->Last("begin")->report.thisCollider, bumperSphere);
    ASSERT_EQ(wall.probe->Count("begin"), 1);
    EXPECT_EQ(wall.probe->Last("begin")->other, bumper);
    EXPECT_EQ(wall.probe->Last("begin")->report.otherCollider, bumperSphere);
    // Reports go to the object that holds the touching collider and are not passed up to the
    // object with the body, so the car hears nothing of its bumper's contact.
    EXPECT_TRUE(car.probe->heard.empty());
    // With a radius of 1 m the sensor reaches z = 2.5 when the car has stopped, short of the wall.
    // What it does overlap is the car's own capsule, and that must stay silent.
    EXPECT_TRUE(sensorProbe->heard.empty());
    // The bumper stopped the whole car at the wall's face.
    EXPECT_NEAR(car.object->GetTransform().Position().z, 3.5f - 2.0f, 0.05f);
}

TEST_F(ContactReports, AColliderTurnedTriggerStopsBlockingAndReportsAsATrigger) {
    const Made wall = MakeStaticBox("Wall", {1.4f, 0, 0}, {1, 4, 4});
    const Made ball = MakeSphereBody("Ball", {0, 0, 0});
    // The wall's near face is at x = 0.9, so a ball of radius 0.5 is held with its centre near
    // 0.4. That is where the limit of 0.5 below comes from.
    for (int i = 0; i < 20; ++i) {
        ball.body->AddForce({30, 0, 0});
        host.PhysicsFrames(1);
    }
    ASSERT_EQ(ball.probe->Count("begin"), 1);
    EXPECT_LT(ball.object->GetTransform().Position().x, 0.5f);  // held by the wall

    // Switched while the two are touching. The next step must close the solid contact with an end
    // and open the overlap with an enter, on both sides.
    wall.collider->SetIsTrigger(true);
    ball.body->SetVelocity({5, 0, 0});
    host.PhysicsFrames(1);
    for (const Made* m : {&ball, &wall}) {
        SCOPED_TRACE(m->object->Name());
        EXPECT_EQ(m->probe->Count("end"), 1);
        EXPECT_EQ(m->probe->Count("enter"), 1);
    }
    // At 0.1 m a step the ball gets to about x = 3.5. It is clear of the wall's far face at 1.9
    // once its centre passes 2.4, which gives the leave.
    host.PhysicsFrames(30);
    EXPECT_GT(ball.object->GetTransform().Position().x, 3.0f);  // went through
    EXPECT_EQ(ball.probe->Count("leave"), 1);
    EXPECT_EQ(ball.probe->Count("begin"), 1);
}

// A body with a capsule and a sphere on a child in front, facing along `forward`.
struct Bumped {
    Made car;
    SceneObject* bumper;
    SphereCollider* sphere;
    // Listens on the bumper's object. `car.probe` is a separate probe that listens on the object
    // holding the capsule.
    ContactProbe* probe;
};

Bumped MakeBumpedCar(const char* name, Vec3 position, float yaw) {
    Bumped b{MakeCapsuleBody(name, position), nullptr, nullptr, nullptr};
    b.car.object->GetTransform().SetRotation(Quat::Euler(0, yaw, 0));
    b.bumper = SceneObject::Create("Bumper", &b.car.object->GetTransform());
    // A local offset, so it turns with the car: at yaw 0 the bumper is at +z, at yaw 180 it is at
    // -z.
    b.bumper->GetTransform().SetLocalPosition({0, 0, 1.5f});
    b.sphere = b.bumper->AddComponent<SphereCollider>();
    b.probe = b.bumper->AddComponent<ContactProbe>();
    return b;
}

TEST_F(ContactReports, BodiesWithSeveralCollidersReportTheCollidersThatTouch) {
    const Bumped a = MakeBumpedCar("A", {0, 0, 0}, 0);
    const Bumped b = MakeBumpedCar("B", {0, 0, 5}, 180);
    // The bumpers' centres are at z = 1.5 and z = 3.5, so 1 m lies between their surfaces. A
    // covers 0.04 m a step and meets B after about 25 of the 40 steps.
    a.car.body->SetVelocity({0, 0, 2});
    host.PhysicsFrames(40);

    for (const auto& [receiver, other] : {std::pair{&a, &b}, std::pair{&b, &a}}) {
        SCOPED_TRACE(receiver->car.object->Name());
        ASSERT_EQ(receiver->probe->Count("begin"), 1);
        const ContactReport& r = receiver->probe->Last("begin")->report;
        EXPECT_EQ(r.other, other->bumper);
        EXPECT_EQ(r.otherCollider, other->sphere);
        EXPECT_EQ(r.thisCollider, receiver->sphere);
        // The capsules stay apart, so their probes must be silent. A report naming a body's first
        // collider instead of the touching one would fail here or above.
        EXPECT_TRUE(receiver->car.probe->heard.empty());
    }
    EXPECT_GT(b.car.body->Velocity().z, 0.1f);  // A's bumper pushed B's whole body
}

// Reports go only to objects with a component that overrides a handler; the check must see every
// way of overriding one, or reports would be lost.
class NoHandlers : public Component {
public:
    static void Describe(TypeBuilder<NoHandlers>&) {}
};
class PublicHandler : public Component {
public:
    static void Describe(TypeBuilder<PublicHandler>&) {}
    // An empty body still counts: what matters is that the handler is overridden, not what it
    // does.
    void OnTriggerLeave(SceneObject&) override {}
};
class PrivateHandler : public Component {
public:
    static void Describe(TypeBuilder<PrivateHandler>&) {}

private:
    // Private on purpose. A check that names the member from outside the class has no access to it
    // and could take the type for one without handlers.
    void OnContactEnd(const ContactReport&) override {}
};
// Declares no handler itself and gets one from its base, so looking at the class's own members
// alone would miss it.
class InheritedHandler final : public PublicHandler {
public:
    static void Describe(TypeBuilder<InheritedHandler>&) {}
};
REGISTER_COMPONENT(NoHandlers);
REGISTER_COMPONENT(PublicHandler);
REGISTER_COMPONENT(PrivateHandler);
REGISTER_COMPONENT(InheritedHandler);

TEST(ContactListeners, AreTheTypesThatOverrideAHandler) {
    EXPECT_FALSE(TypeInfoOf<NoHandlers>().takesContacts);
    EXPECT_FALSE(TypeInfoOf<SphereCollider>().takesContacts);
    EXPECT_FALSE(TypeInfoOf<Rigidbody>().takesContacts);
    EXPECT_TRUE(TypeInfoOf<PublicHandler>().takesContacts);
    EXPECT_TRUE(TypeInfoOf<PrivateHandler>().takesContacts);
    EXPECT_TRUE(TypeInfoOf<InheritedHandler>().takesContacts);
    // Its handlers are protected, which completes the three access levels next to the public and
    // private cases.
    EXPECT_TRUE(TypeInfoOf<ContactProbe>().takesContacts);
}

}  // namespace
}  // namespace physics_test
