// Where colliders are: scale, centre, rotation, static colliders moved by code, child colliders.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <tuple>

#include "PhysicsScene.h"

namespace physics_test {
namespace {

// Builds small scenes of spheres, boxes and capsules, changes their transforms, hierarchy or
// centres, and checks that collider bounds, contact events and body positions follow. The
// parameterized bounds test reads world bounds straight after setup, with no physics frame. The
// others let a few frames pass so that first contacts settle, make one change, step again and
// count what the contact probes heard. Solid contacts are counted as begin and end, trigger
// overlaps as enter, stay and leave. Expected distances rest on a frame of 0.02 seconds: a speed
// of 5 covers 0.1 per frame.
struct BoundsCase {
    const char* name;
    Collider* (*make)(SceneObject&);
    Vec3 parentScale;
    Vec3 scale;
    float yawDegrees;
    Vec3 expectedCenter;  // the object sits at (1, 2, 3) under a parent at the origin
    Vec3 expectedExtents;
};

// Left at its defaults, which the unscaled row shows to be radius 0.5 and full height 2, hence
// extents of 0.5, 1 and 0.5.
Collider* Capsule(SceneObject& o) {
    return o.AddComponent<CapsuleCollider>();
}
Collider* RaisedCapsule(SceneObject& o) {
    auto* c = o.AddComponent<CapsuleCollider>();
    c->SetCenter({0, 1, 0});
    return c;
}
Collider* Sphere(SceneObject& o) {
    return o.AddComponent<SphereCollider>();
}
// Three different side lengths make a swapped axis show up: turned 90 degrees about y, half sizes
// 0.5, 1, 2 become 2, 1, 0.5.
Collider* LongBox(SceneObject& o) {
    auto* c = o.AddComponent<BoxCollider>();
    c->SetSize({1, 2, 4});
    return c;
}

class ColliderBounds : public PhysicsTest, public ::testing::WithParamInterface<BoundsCase> {};

TEST_P(ColliderBounds, FollowTheObjectsWorldScaleAndRotation) {
    const BoundsCase& c = GetParam();
    SceneObject* parent = SceneObject::Create("Parent");
    parent->GetTransform().SetLocalScale(c.parentScale);
    SceneObject* o = SceneObject::Create("Shape", &parent->GetTransform());
    // A world position set after parenting, so it holds whatever the parent's scale is: under a
    // parent scaled by 2 the local position becomes (0.5, 1, 1.5), and the expected centre stays
    // (1, 2, 3).
    o->GetTransform().SetPosition({1, 2, 3});
    o->GetTransform().SetLocalScale(c.scale);
    o->GetTransform().SetRotation(Quat::Euler(0, c.yawDegrees, 0));
    const Collider* collider = c.make(*o);
    // Asked for before any physics frame has run, so the bounds have to come from the current
    // transforms and not from the last step.
    const Bounds b = collider->WorldBounds();
    ExpectNear(b.center, c.expectedCenter);
    ExpectNear(b.extents, c.expectedExtents);
}

// RaisedCapsule has its centre at local (0, 1, 0); a y scale of 2 lifts it by 2, from y 2 to 4,
// and doubles the half height to 2. The sphere row has a negative scale on y: sizes use the
// magnitudes 1, 2 and 3, and the largest turns radius 0.5 into 1.5.
INSTANTIATE_TEST_SUITE_P(
    Cases, ColliderBounds,
    ::testing::Values(
        BoundsCase{"Capsule", Capsule, {1, 1, 1}, {1, 1, 1}, 0, {1, 2, 3}, {0.5f, 1, 0.5f}},
        // The radius takes the larger of x and z; the height y; caps never shrink below the radius.
        BoundsCase{"WideCapsule", Capsule, {1, 1, 1}, {2, 1, 1}, 0, {1, 2, 3}, {1, 1, 1}},
        BoundsCase{"TallCapsule", Capsule, {1, 1, 1}, {1, 3, 1}, 0, {1, 2, 3}, {0.5f, 3, 0.5f}},
        BoundsCase{"CapsuleUnderScaledParent", Capsule, {2, 2, 2}, {1, 1, 1}, 0, {1, 2, 3}, {1, 2, 1}},
        BoundsCase{"CentreIsScaled", RaisedCapsule, {1, 1, 1}, {1, 2, 1}, 0, {1, 4, 3}, {0.5f, 2, 0.5f}},
        BoundsCase{
            "SphereTakesTheLargestAxis", Sphere, {1, 1, 1}, {1, -2, 3}, 0, {1, 2, 3}, {1.5f, 1.5f, 1.5f}},
        BoundsCase{"Box", LongBox, {1, 1, 1}, {2, 2, 2}, 0, {1, 2, 3}, {1, 2, 4}},
        BoundsCase{"TurnedBox", LongBox, {1, 1, 1}, {1, 1, 1}, 90, {1, 2, 3}, {2, 1, 0.5f}}),
    CaseName());

using ColliderPlacement = PhysicsTest;

// The ball spans x from 1.1 to 1.3 and the post ends at 0.5, so nothing touches at first. Scaled
// by 2.5 the post ends at 1.25, inside the ball. Only the scale is written, never the position, so
// a begin proves that the engine's shape was resized.
TEST_F(ColliderPlacement, TheEngineShapeTakesTheScaleInPlace) {
    const Made post = MakeStaticSphere("Post", {0, 0, 0}, 0.5f);
    const Made ball = MakeSphereBody("Ball", {1.2f, 0, 0}, 0.1f);
    // A kinematic ball is not pushed out by the overlap. It stays at x 1.2, so the later end can
    // come only from the post shrinking back.
    ball.body->SetIsKinematic(true);
    host.PhysicsFrames(2);
    EXPECT_TRUE(ball.probe->heard.empty());

    post.object->GetTransform().SetLocalScale({2.5f, 1, 1});  // radius 1.25 reaches the ball
    host.PhysicsFrames(2);
    EXPECT_EQ(ball.probe->Count("begin"), 1);
    EXPECT_EQ(post.probe->Count("begin"), 1);

    post.object->GetTransform().SetLocalScale({1, 1, 1});
    host.PhysicsFrames(2);
    EXPECT_EQ(ball.probe->Count("end"), 1);
}

// The wall is 1 thick, so at x 0.9 its near face is at 0.4, which is 0.1 inside the ball of radius
// 0.5. The wall has no body: the write to its transform is the only thing that can tell the engine
// about the new place.
TEST_F(ColliderPlacement, AStaticColliderMovedByCodeIsHitAtItsNewPlace) {
    const Made wall = MakeStaticBox("Wall", {10, 0, 0}, {1, 4, 4});
    const Made ball = MakeSphereBody("Ball", {0, 0, 0}, 0.5f);
    host.PhysicsFrames(2);
    EXPECT_TRUE(ball.probe->heard.empty());

    wall.object->GetTransform().SetPosition({0.9f, 0, 0});  // its face at 0.4 cuts into the ball
    // One frame has to be enough for the contact to be found; the five after it give the solver
    // time to push the ball out towards negative x.
    host.PhysicsFrames(1);
    EXPECT_EQ(ball.probe->Count("begin"), 1);
    EXPECT_EQ(wall.probe->Count("begin"), 1);
    host.PhysicsFrames(5);
    EXPECT_LT(ball.body->Velocity().x, 0.0f);  // pushed out, away from the wall
    EXPECT_LT(ball.object->GetTransform().Position().x, 0.0f);
}

// The collider and its probe sit on the arm, while the rigid body is on the arm's parent. Events
// must therefore reach the child's probe, and the target must see the arm as the other object, not
// the body's object.
TEST_F(ColliderPlacement, AChildColliderMovesAndTurnsWithItsBody) {
    const Made body = MakeCapsuleBody("Body", {0, 0, 0});
    SceneObject* arm = SceneObject::Create("Arm", &body.object->GetTransform());
    arm->GetTransform().SetLocalPosition({0, 0, 2});
    auto* hand = arm->AddComponent<SphereCollider>();
    hand->SetRadius(0.25f);
    auto* handProbe = arm->AddComponent<ContactProbe>();
    // A trigger target lets the hand overlap it without being pushed, so the later motion is
    // undisturbed.
    const Made target = MakeStaticSphere("Target", {2, 0, 0}, 0.5f, true);
    host.PhysicsFrames(2);
    EXPECT_TRUE(handProbe->heard.empty());

    // A quarter turn to the right puts the arm's +z along world +x, onto the target.
    body.object->GetTransform().SetRotation(Quat::Euler(0, 90, 0));
    host.PhysicsFrames(1);
    ExpectNear(hand->WorldBounds().center, {2, 0, 0});
    EXPECT_EQ(handProbe->Count("enter"), 1);
    EXPECT_EQ(target.probe->Count("enter"), 1);
    EXPECT_EQ(target.probe->Last("enter")->other, arm);

    // Simulated motion carries the arm along too.
    body.body->SetVelocity({0, 0, 5});
    // Twenty frames at speed 5 carry the body 2 along z, and the hand from (2, 0, 0) to (2, 0, 2).
    // The centres are then 2 apart, more than the radii 0.25 and 0.5 together, which gives the one
    // leave.
    host.PhysicsFrames(20);
    ExpectNear(hand->WorldBounds().center, {2, 0, 2}, 1e-3f);
    EXPECT_EQ(handProbe->Count("leave"), 1);
}

// A body's single collider off its pivot (by its centre, or on a child) is the engine body's own
// shape placed at the collider: the object still falls, rests, turns and is hit about its own pivot,
// and a centre changed at run time moves the collider, not the object.
TEST_F(ColliderPlacement, ASingleColliderOffThePivotMovesWithTheObjectAboutItsPivot) {
    // Centre at -0.5 and height 1 put the top of the floor at y 0, the level that the resting
    // heights below are measured from.
    MakeStaticBox("Floor", {0, -0.5f, 0}, {40, 1, 40});
    const struct {
        const char* name;
        bool onChild;
        float x;
    } rows[] = {{"centre", false, -5}, {"child", true, 5}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        SceneObject* o = SceneObject::Create(r.name);
        o->GetTransform().SetPosition({r.x, 3, 0});
        auto* body = o->AddComponent<Rigidbody>();
        // Without the freeze the ball could roll, and the pivot would swing around it. Upright,
        // the pivot stays exactly 1 below the ball and its x stays at the row's value.
        body->SetFreezeRotation(true, true, true);
        SceneObject* holder = o;
        if (r.onChild) {
            holder = SceneObject::Create("Ball", &o->GetTransform());
            holder->GetTransform().SetLocalPosition({0, 1, 0});
        }
        auto* ball = holder->AddComponent<SphereCollider>();
        ball->SetRadius(0.5f);
        // Both rows put the ball 1 above the pivot, here by the collider's centre and above by the
        // child's local position, so the same checks fit both.
        if (!r.onChild) ball->SetCenter({0, 1, 0});
        host.PhysicsFrames(150);
        // The ball rests on the floor (its centre 0.5 up), the pivot 1 below its centre.
        EXPECT_NEAR(o->GetTransform().Position().y, -0.5f, 0.02f);
        EXPECT_NEAR(o->GetTransform().Position().x, r.x, 1e-3f);
        ExpectNear(ball->WorldBounds().center, o->GetTransform().Position() + Vec3{0, 1, 0}, 1e-3f);

        // Turned by code about its pivot, a quarter about z: the ball swings to the pivot's side.
        body->SetIsKinematic(true);
        // Read after the fall, so the pivot is at about y -0.5. A quarter turn about z takes the
        // ball's offset (0, 1, 0) to (-1, 0, 0), which is where the target goes. The ball then
        // sinks into the floor, and being kinematic keeps the body from being pushed back out of
        // it.
        const Vec3 pivot = o->GetTransform().Position();
        const Made target = MakeStaticSphere("Target", pivot + Vec3{-1, 0, 0}, 0.2f, true);
        o->GetTransform().SetRotation(Quat::Euler(0, 0, 90));
        host.PhysicsFrames(1);
        EXPECT_EQ(target.probe->Count("enter"), 1);
        ExpectNear(o->GetTransform().Position(), pivot, 1e-4f);
        // Both go before the next row, so that each row starts with only the floor in the scene.
        DestroyImmediate(target.object);
        DestroyImmediate(o);
    }
    // A centre raised at run time lifts the ball off the pivot; the object stays.
    SceneObject* o = SceneObject::Create("Raised");
    auto* body = o->AddComponent<Rigidbody>();
    // With gravity off, the pivot has no reason to leave the origin, so any drift seen at the end
    // would come from the change of centre.
    body->SetUseGravity(false);
    auto* ball = o->AddComponent<SphereCollider>();
    ball->SetCenter({0, 1, 0});
    // With its centre at y 1 and radius 0.5 the ball reaches 1.5, short of the target's lower edge
    // at 2.8. Raised to 3 it shares the target's centre.
    const Made target = MakeStaticSphere("High", {0, 3, 0}, 0.2f, true);
    host.PhysicsFrames(1);
    EXPECT_EQ(target.probe->Count("enter"), 0);
    ball->SetCenter({0, 3, 0});
    host.PhysicsFrames(1);
    EXPECT_EQ(target.probe->Count("enter"), 1);
    ExpectNear(o->GetTransform().Position(), {0, 0, 0});
}

// The attached body must change as soon as the component is added, with no frame in between. The
// wall's near face is at 1.5, so a sphere of radius 0.5 that moves with the body stops at x 1. Had
// the collider been left behind as a static one, twenty frames at speed 5 would take the body to x
// 2.
TEST_F(ColliderPlacement, ABodyAddedAfterItsCollidersTakesThemAlong) {
    SceneObject* o = SceneObject::Create("Late");
    auto* sphere = o->AddComponent<SphereCollider>();
    EXPECT_EQ(sphere->AttachedBody(), nullptr);
    auto* body = o->AddComponent<Rigidbody>();
    body->SetUseGravity(false);
    EXPECT_EQ(sphere->AttachedBody(), body);
    const Made wall = MakeStaticBox("Wall", {2, 0, 0}, {1, 4, 4});
    body->SetVelocity({5, 0, 0});
    host.PhysicsFrames(20);
    EXPECT_EQ(wall.probe->Count("begin"), 1);
    EXPECT_NEAR(o->GetTransform().Position().x, 1.0f, 0.05f);
}

TEST_F(ColliderPlacement, AColliderMovedOutFromUnderItsBodyStaysBehindAndOneMovedUnderABodyRidesIt) {
    const Made carrier = MakeCapsuleBody("Carrier", {0, 0, 0});
    SceneObject* load = SceneObject::Create("Load", &carrier.object->GetTransform());
    load->GetTransform().SetLocalPosition({0, 0, 2});
    auto* loadSphere = load->AddComponent<SphereCollider>();
    host.PhysicsFrames(1);
    ASSERT_EQ(loadSphere->AttachedBody(), carrier.body);

    // The second argument keeps the world place across the change of parent, so the load stays at
    // (0, 0, 2). The attached body is checked at once, before a step could refresh it.
    load->GetTransform().SetParent(nullptr, true);
    EXPECT_EQ(loadSphere->AttachedBody(), nullptr);
    carrier.body->SetVelocity({5, 0, 0});
    // Ten frames take the carrier 1 along x. A load still tied to it would end at x 1 instead of
    // 0.
    host.PhysicsFrames(10);
    ExpectNear(loadSphere->WorldBounds().center, {0, 0, 2});  // static now, where it was let go

    const Made rider = MakeStaticSphere("Rider", {0, 5, 0}, 0.25f, true);
    rider.object->GetTransform().SetParent(&carrier.object->GetTransform(), true);
    EXPECT_EQ(rider.collider->AttachedBody(), carrier.body);
    // Taken after the re-parenting and compared as a difference, because the carrier is already at
    // about x 1 and still moving at 5. Ten more frames must add 1 to the rider's x.
    const Vec3 before = rider.collider->WorldBounds().center;
    host.PhysicsFrames(10);
    EXPECT_NEAR(rider.collider->WorldBounds().center.x - before.x, 1.0f, 0.05f)
        << "it moves with the body now";
}

// A static trigger three levels down, at (10, 0, 0), and a move somewhere above it that brings it
// onto a ball at the origin. The trigger is made at the root and then put under Mid, so moves of
// its new parents reach the engine only if re-parenting keeps track of them.
struct FollowCase {
    const char* name;
    // Gets all three transforms so that one signature serves every row; each row writes through
    // just one of them.
    void (*move)(Transform& root, Transform& mid, Transform& zone);
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// the type. Without it a failing row would be printed as raw bytes.
void PrintTo(const FollowCase& c, std::ostream* out) {
    *out << c.name;
}

class StaticFollows : public PhysicsTest, public ::testing::WithParamInterface<FollowCase> {};

TEST_P(StaticFollows, WhicheverTransformAboveItMoved) {
    SceneObject* root = SceneObject::Create("Root");
    root->GetTransform().SetPosition({5, 0, 0});
    SceneObject* mid = SceneObject::Create("Mid", &root->GetTransform());
    const Made zone = MakeStaticSphere("Zone", {10, 0, 0}, 0.25f, true);
    // Keeping the world place makes the zone's local position (5, 0, 0), since Root and Mid are
    // both at x 5. The rows' numbers depend on this offset.
    zone.object->GetTransform().SetParent(&mid->GetTransform(), true);
    const Made ball = MakeSphereBody("Ball", {0, 0, 0}, 1.0f);
    host.PhysicsFrames(2);
    ASSERT_TRUE(ball.probe->heard.empty());

    GetParam().move(root->GetTransform(), mid->GetTransform(), zone.object->GetTransform());
    host.PhysicsFrames(1);
    EXPECT_EQ(ball.probe->Count("enter"), 1);
    EXPECT_EQ(zone.probe->Count("enter"), 1);
}

// Each move brings the zone within the ball's radius of 1. Mid at local -10 is at world -5, and 5
// more gives 0. Root turned by 180 degrees flips the offset of 5 to -5, again giving 0.
INSTANTIATE_TEST_SUITE_P(Moves, StaticFollows,
                         ::testing::Values(FollowCase{"Itself",
                                                      [](Transform&, Transform&, Transform& zone) {
                                                          zone.SetPosition({0, 0, 0});
                                                      }},
                                           FollowCase{"Parent",
                                                      [](Transform&, Transform& mid, Transform&) {
                                                          mid.SetLocalPosition({-10, 0, 0});
                                                      }},
                                           FollowCase{"RootTurned",
                                                      [](Transform& root, Transform&, Transform&) {
                                                          root.SetRotation(Quat::Euler(0, 180, 0));
                                                      }},
                                           FollowCase{"RootScaled",
                                                      [](Transform& root, Transform&, Transform&) {
                                                          // Moving the root alone would leave the zone at x 5,
                                                          // outside the ball. The scale of 0.05 then brings
                                                          // the offset of 5 down to 0.25.
                                                          root.SetPosition({0, 0, 0});
                                                          root.SetLocalScale({0.05f, 0.05f, 0.05f});
                                                      }}),
                         CaseName());

// A part of a body (solid or trigger) at (0, 0, 3) below Mid below the body, both at the origin, and
// a transform write that brings it onto a static trigger: the engine finds it there in the next step
// and keeps it there, and the body stays where the write left it.
struct PartMove {
    const char* name;
    void (*move)(Transform& body, Transform& mid, Transform& part);
    // Serves twice: the static trigger is placed here, and the part's centre must still be here
    // after the last frame.
    Vec3 target;
    Vec3 bodyAfter;
};

void PrintTo(const PartMove& c, std::ostream* out) {
    *out << c.name;
}

// Each transform write runs once with a solid part and once with a trigger part, the bool of the
// tuple.
class BodyPartPlaced : public PhysicsTest,
                       public ::testing::WithParamInterface<std::tuple<PartMove, bool>> {};

TEST_P(BodyPartPlaced, ByATransformWriteIsFoundAtItsNewPlace) {
    const auto& [c, trigger] = GetParam();
    const Made body = MakeCapsuleBody("Body", {0, 0, 0}, 0.1f, 0.5f);
    SceneObject* mid = SceneObject::Create("Mid", &body.object->GetTransform());
    SceneObject* part = SceneObject::Create("Part", &mid->GetTransform());
    part->GetTransform().SetLocalPosition({0, 0, 3});
    auto* sphere = part->AddComponent<SphereCollider>();
    sphere->SetRadius(0.25f);
    sphere->SetIsTrigger(trigger);
    const Made target = MakeStaticSphere("Target", c.target, 0.25f, true);
    host.PhysicsFrames(2);
    ASSERT_TRUE(target.probe->heard.empty());

    c.move(body.object->GetTransform(), mid->GetTransform(), part->GetTransform());
    // The first step after the write must already report the overlap. The three frames that follow
    // give three stays and no leave, which shows that the simulation does not carry the part back
    // to its old place.
    host.PhysicsFrames(1);
    ASSERT_EQ(target.probe->Count("enter"), 1);
    EXPECT_EQ(target.probe->Last("enter")->other, part);
    host.PhysicsFrames(3);
    EXPECT_EQ(target.probe->Count("leave"), 0);
    EXPECT_EQ(target.probe->Count("stay"), 3);
    ExpectNear(sphere->WorldBounds().center, c.target);
    ExpectNear(body.object->GetTransform().Position(), c.bodyAfter);
}

// The part starts 3 along z. Body or Mid at (3, 0, -3) brings it to (3, 0, 0), and so does a
// quarter turn about y. Scaling the body by 2 doubles the offset to 6. Only BodyMoved changes the
// body's own position.
INSTANTIATE_TEST_SUITE_P(Writes, BodyPartPlaced,
                         ::testing::Combine(::testing::Values(
                                                PartMove{"BodyMoved",
                                                         [](Transform& b, Transform&, Transform&) {
                                                             b.SetPosition({3, 0, -3});
                                                         },
                                                         {3, 0, 0},
                                                         {3, 0, -3}},
                                                PartMove{"BodyTurned",
                                                         [](Transform& b, Transform&, Transform&) {
                                                             b.SetRotation(Quat::Euler(0, 90, 0));
                                                         },
                                                         {3, 0, 0},
                                                         {0, 0, 0}},
                                                PartMove{"BodyScaled",
                                                         [](Transform& b, Transform&, Transform&) {
                                                             b.SetLocalScale({2, 2, 2});
                                                         },
                                                         {0, 0, 6},
                                                         {0, 0, 0}},
                                                PartMove{"MidMoved",
                                                         [](Transform&, Transform& m, Transform&) {
                                                             m.SetLocalPosition({3, 0, -3});
                                                         },
                                                         {3, 0, 0},
                                                         {0, 0, 0}},
                                                PartMove{"PartMoved",
                                                         [](Transform&, Transform&, Transform& p) {
                                                             p.SetLocalPosition({3, 0, 0});
                                                         },
                                                         {3, 0, 0},
                                                         {0, 0, 0}}),
                                            ::testing::Bool()),
                         [](const ::testing::TestParamInfo<std::tuple<PartMove, bool>>& p) {
                             // Test names must be unique within the suite, so the bool goes into
                             // the name, as in MidMovedSolid and MidMovedTrigger.
                             return std::string(std::get<0>(p.param).name) +
                                    (std::get<1>(p.param) ? "Trigger" : "Solid");
                         });

// A body that uses its single collider's shape directly keeps that collider's latest placement when
// a second collider joins it (the body's colliders then go through its compound shape) and when the
// second leaves again.
TEST_F(ColliderPlacement, ABodysColliderPlacedWhileItWasAloneStaysThereWhenAnotherJoinsAndLeaves) {
    SceneObject* o = SceneObject::Create("Body");
    auto* body = o->AddComponent<Rigidbody>();
    body->SetUseGravity(false);
    auto* first = o->AddComponent<SphereCollider>();
    first->SetRadius(0.25f);
    first->SetCenter({0, 0, 3});
    const Made before = MakeStaticSphere("Before", {0, 0, 3}, 0.25f, true);
    const Made after = MakeStaticSphere("After", {3, 0, 0}, 0.25f, true);
    host.PhysicsFrames(1);
    EXPECT_EQ(before.probe->Count("enter"), 1);

    // This move is made while the collider is alone on the body. It is the placement that must
    // survive both changes of shape below; the first one, at z 3, would show up as a second enter
    // on Before.
    first->SetCenter({3, 0, 0});
    host.PhysicsFrames(1);
    EXPECT_EQ(before.probe->Count("leave"), 1);
    EXPECT_EQ(after.probe->Count("enter"), 1);

    SceneObject* far = SceneObject::Create("Far", &o->GetTransform());
    // Ten below the body it touches neither target, so its only effect is to give the body a
    // second collider.
    far->GetTransform().SetLocalPosition({0, -10, 0});
    far->AddComponent<SphereCollider>();
    host.PhysicsFrames(2);
    DestroyImmediate(far);
    host.PhysicsFrames(2);
    EXPECT_EQ(before.probe->Count("enter"), 1) << "the first collider never went back";
    EXPECT_EQ(after.probe->Count("leave"), 0);
    EXPECT_EQ(after.probe->Count("enter"), 1);
    // Two frames with the second collider and two without it make four stays. A contact lost for a
    // moment while the shape is swapped would show as a leave and another enter.
    EXPECT_EQ(after.probe->Count("stay"), 4);
    ExpectNear(o->GetTransform().Position(), {0, 0, 0});
}

TEST_F(ColliderPlacement, AColliderMovedAndDestroyedBeforeTheStepIsGone) {
    const Made wall = MakeStaticBox("Wall", {10, 0, 0}, {1, 4, 4});
    const Made ball = MakeSphereBody("Ball", {0, 0, 0}, 0.5f);
    host.PhysicsFrames(1);
    // The move puts the wall right over the ball, and the destruction follows before any step. The
    // pending move must go with the wall, or the ball would hear a begin or be pushed.
    wall.object->GetTransform().SetPosition({0, 0, 0});
    DestroyImmediate(wall.object);
    host.PhysicsFrames(2);
    EXPECT_TRUE(ball.probe->heard.empty());
    EXPECT_EQ(ball.body->Velocity(), Vec3::Zero());
}

}  // namespace
}  // namespace physics_test
