// Resting bodies sleep on real Bullet: their contacts keep reporting while they sleep, and they
// wake for whatever game code or the world does to them.
#include <gtest/gtest.h>

#include <functional>

#include "PhysicsScene.h"

namespace physics_test {
namespace {

class Sleeping : public PhysicsTest {
public:
    // A ball dropped on the floor inside a static trigger, left to come to rest and fall asleep.
    void SetUp() override {
        floor = MakeStaticBox("Floor", {0, -0.5f, 0}, {20, 1, 20});
        zone = MakeStaticBox("Zone", {0, 0.5f, 0}, {4, 2, 4}, true);
        ball = RestingBall();
    }

    // With a trigger of its own on a child, as a character carries its mouth.
    Made RestingBall() {
        const Made made = MakeSphereBody("Ball", {0, 0.6f, 0}, 0.5f);
        made.body->SetUseGravity(true);
        SceneObject* mouth = SceneObject::Create("Mouth", &made.object->GetTransform());
        auto* sphere = mouth->AddComponent<SphereCollider>();
        sphere->SetRadius(0.3f);
        sphere->SetIsTrigger(true);
        mouthProbe = mouth->AddComponent<ContactProbe>();
        for (int i = 0; i < 300 && !made.body->IsSleeping(); ++i) host.PhysicsFrames(1);
        EXPECT_TRUE(made.body->IsSleeping()) << "a resting ball falls asleep";
        made.probe->Clear();
        mouthProbe->Clear();
        zone.probe->Clear();
        return made;
    }

    Made floor{}, zone{}, ball{};
    SceneObject* other = nullptr;  // what a case brought along
    ContactProbe* mouthProbe = nullptr;
};

TEST_F(Sleeping, ASleepingBodysContactsAndOverlapsKeepReporting) {
    host.PhysicsFrames(10);
    EXPECT_TRUE(ball.body->IsSleeping());
    EXPECT_EQ(ball.probe->Count("persist"), 10) << "the floor holds it up all along";
    EXPECT_EQ(ball.probe->Count("stay"), 10) << "it stays in the zone";
    EXPECT_EQ(mouthProbe->Count("stay"), 10) << "its own trigger stays in the zone too";
    EXPECT_EQ(zone.probe->Count("stay"), 20);
    EXPECT_EQ(ball.probe->Count("end") + ball.probe->Count("leave"), 0);
}

// Each way game code or the world can disturb it wakes it at once.
TEST_F(Sleeping, ABodyWakesForAnythingThatMovesOrTouchesIt) {
    const struct {
        const char* name;
        std::function<void(Sleeping&)> disturb;
    } rows[] = {
        {"force",
         [](Sleeping& t) {
             t.ball.body->AddForce({50, 0, 0});
         }},
        {"impulse",
         [](Sleeping& t) {
             t.ball.body->AddForce({5, 0, 0}, ForceMode::Impulse);
         }},
        {"velocity",
         [](Sleeping& t) {
             t.ball.body->SetVelocity({1, 0, 0});
         }},
        {"moved by code",
         [](Sleeping& t) {
             t.ball.object->GetTransform().SetPosition({0, 2, 0});
         }},
        {"grown", [](Sleeping& t) { static_cast<SphereCollider*>(t.ball.collider)->SetRadius(0.8f); }},
        {"hit by a body",
         [](Sleeping& t) {
             const Made other = MakeSphereBody("Other", {-2, 0.5f, 0}, 0.5f);
             other.body->SetVelocity({10, 0, 0});
             t.other = other.object;
         }},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        const Vec3 before = ball.object->GetTransform().Position();
        r.disturb(*this);
        host.PhysicsFrames(10);
        EXPECT_FALSE(ball.body->IsSleeping());
        EXPECT_GT(Vec3::Distance(ball.object->GetTransform().Position(), before), 0.01f) << "it moved";
        for (SceneObject* o : {ball.object, other})
            if (o) DestroyImmediate(o);
        other = nullptr;
        ball = RestingBall();
    }
}

// A static collider that game code moves onto or away from a sleeping body begins or ends its
// pair as with a body that is awake.
TEST_F(Sleeping, StaticCollidersMovedOrAddedByCodeMeetSleepingBodies) {
    zone.object->GetTransform().SetPosition({10, 0.5f, 0});
    host.PhysicsFrames(1);
    EXPECT_EQ(ball.probe->Count("leave"), 1);
    EXPECT_EQ(mouthProbe->Count("leave"), 1);
    EXPECT_EQ(zone.probe->Count("leave"), 2) << "the ball and its mouth";
    zone.object->GetTransform().SetPosition({0, 0.5f, 0});
    host.PhysicsFrames(1);
    EXPECT_EQ(ball.probe->Count("enter"), 1);
    EXPECT_EQ(mouthProbe->Count("enter"), 1);
    const Made fresh = MakeStaticSphere("Fresh", {0, 0.5f, 0}, 0.3f, true);
    host.PhysicsFrames(2);
    EXPECT_EQ(fresh.probe->Count("enter"), 2) << "a trigger made where a body sleeps meets it and its mouth";
    EXPECT_EQ(fresh.probe->Count("stay"), 2);
    EXPECT_TRUE(ball.body->IsSleeping()) << "triggers do not wake it";
}

}  // namespace
}  // namespace physics_test
