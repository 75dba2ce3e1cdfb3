// The capsule-versus-box contact on the engine's own dispatcher: against a brute-force distance on
// many random poses, and against the engine's general convex search for a capsule at rest.
#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <ostream>
#include <random>
#include <string>

#include "PhysicsScene.h"
#include "runtime/physics/CapsuleBoxAlgorithm.h"
#include "runtime/physics/ColliderShape.h"

namespace physics_test {
namespace {

using Kind = Collider::Geometry::Kind;

// halfSegment runs from the centre to the middle of a cap, so the capsule's half height is
// halfSegment + radius: 0.5 and 0.5 describe one 2 m tall.
Collider::Geometry CapsuleGeometry(float radius, float halfSegment) {
    Collider::Geometry g;
    g.kind = Kind::Capsule;
    g.radius = radius;
    g.halfSegment = halfSegment;
    return g;
}

Collider::Geometry BoxGeometry(Vec3 half) {
    Collider::Geometry g;
    g.kind = Kind::Box;
    g.halfSize = half;
    return g;
}

// ---- brute force, in doubles ----------------------------------------------------------------------

struct D3 {
    // Some checks below index the fields starting from x, so they must stay three doubles in this
    // order.
    double x, y, z;
};

D3 Local(const btTransform& box, const btVector3& world) {
    // In the box's own frame the box is centred on the origin and aligned with the axes, so a
    // point can be compared with plus or minus half directly.
    const btVector3 v = box.invXform(world);
    return {v.x(), v.y(), v.z()};
}

double PointBoxDistance(D3 p, const btVector3& half) {
    // How far the point sticks out past the face on each axis, or 0 if it does not. For half (1,
    // 1, 1) the point (2, 0, 1.5) gives (1, 0, 0.5), so about 1.118. A point inside gives 0, so
    // this cannot measure depth.
    const double dx = std::max(std::fabs(p.x) - half.x(), 0.0);
    const double dy = std::max(std::fabs(p.y) - half.y(), 0.0);
    const double dz = std::max(std::fabs(p.z) - half.z(), 0.0);
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// The least distance from the segment a..b (box frame) to the box, by sampling the segment.
double SegmentBoxDistance(D3 a, D3 b, const btVector3& half, int samples = 20000) {
    double best = 1e30;
    // Both ends are sampled. The result is never below the true distance, and for the longest core
    // here, 3 m, samples lie 0.00015 m apart, so the error stays under half of that. samples must
    // be above zero, as it divides.
    for (int i = 0; i <= samples; ++i) {
        const double t = static_cast<double>(i) / samples;
        best = std::min(
            best,
            PointBoxDistance({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t}, half));
    }
    return best;
}

// ---- a bare collision world with the runtime's capsule-box algorithm -----------------------------

struct ContactWorld {
    // The order of declaration matters: each member is built after the ones it refers to and
    // destroyed before them. The two create functions come before the dispatcher because it keeps
    // using them once they are registered.
    btDefaultCollisionConfiguration configuration;
    CapsuleBoxAlgorithm::CreateFunc capsuleFirst{false};
    CapsuleBoxAlgorithm::CreateFunc boxFirst{true};
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btCollisionWorld world{&dispatcher, &broadphase, &configuration};

    // Registration has to come before the first pair is processed, because Bullet keeps the
    // algorithm it has chosen for a pair as long as the pair lives.
    ContactWorld() { CapsuleBoxAlgorithm::Register(dispatcher, capsuleFirst, boxFirst); }
};

// Both transforms are in world space. The capsule's long axis is the local y axis of its
// transform, and half holds the box's half sizes.
struct Pose {
    btTransform capsule;
    btTransform box;
    float radius;
    float halfSegment;
    btVector3 half;
};

// separation is negative when the shapes overlap. The other fields mean something only when any is
// true.
struct Found {
    bool any = false;
    float separation = 0;
    btVector3 onBox;
    btVector3 normal;  // from the box towards the capsule
};

// The deepest contact point the engine reports for the pose; `boxFirst` swaps the pair's order.
Found Collide(ContactWorld& w, const Pose& pose, bool boxFirst) {
    ColliderShape capsuleShape(CapsuleGeometry(pose.radius, pose.halfSegment));
    ColliderShape boxShape(BoxGeometry({pose.half.x(), pose.half.y(), pose.half.z()}));
    btCollisionObject capsule, box;
    capsule.setCollisionShape(&capsuleShape.Get());
    capsule.setWorldTransform(pose.capsule);
    box.setCollisionShape(&boxShape.Get());
    box.setWorldTransform(pose.box);
    // The order of adding decides which object comes first in the pair, so callers that alternate
    // boxFirst exercise both registered create functions.
    w.world.addCollisionObject(boxFirst ? &box : &capsule);
    w.world.addCollisionObject(boxFirst ? &capsule : &box);
    w.world.performDiscreteCollisionDetection();
    const btBroadphasePairArray& pairs = w.world.getPairCache()->getOverlappingPairArray();
    // Makes sure the result came from the algorithm under test and not from one of Bullet's own.
    // With no overlapping pair there is nothing to check.
    for (int i = 0; i < pairs.size(); ++i)
        EXPECT_NE(dynamic_cast<CapsuleBoxAlgorithm*>(pairs[i].m_algorithm), nullptr);

    Found found;
    for (int m = 0; m < w.dispatcher.getNumManifolds(); ++m) {
        const btPersistentManifold& manifold = *w.dispatcher.getManifoldByIndexInternal(m);
        // A manifold may hold the two bodies in either order, and Bullet's normal points from B
        // towards A. With the box as B it already leads to the capsule; with the box as A the sign
        // is turned and the point on A is used.
        const bool boxIsB = manifold.getBody1() == &box;
        for (int i = 0; i < manifold.getNumContacts(); ++i) {
            const btManifoldPoint& p = manifold.getContactPoint(i);
            // Keeps the point with the smallest distance, which is the deepest one.
            if (found.any && p.getDistance() >= found.separation) continue;
            found = {true, p.getDistance(), boxIsB ? p.getPositionWorldOnB() : p.getPositionWorldOnA(),
                     boxIsB ? p.m_normalWorldOnB : -p.m_normalWorldOnB};
        }
    }
    // The shapes and objects are locals, so they must leave the world before they go out of scope.
    // Removing them also drops their pair and its contacts, which leaves the world empty for the
    // next pose.
    w.world.removeCollisionObject(&capsule);
    w.world.removeCollisionObject(&box);
    return found;
}

btQuaternion RandomRotation(std::mt19937& random) {
    std::normal_distribution<float> n;
    // Four independent normal values, normalized, give rotations spread evenly over all
    // directions. C++ leaves open the order in which the arguments are drawn, so the same seed can
    // give other poses on another compiler.
    btQuaternion q(n(random), n(random), n(random), n(random));
    return q.normalized();
}

void SegmentOf(const Pose& pose, D3& a, D3& b);

// A random box and capsule, the capsule anywhere within reach of the box.
Pose RandomPose(std::mt19937& random) {
    std::uniform_real_distribution<float> u(0, 1);
    Pose pose;
    pose.half = btVector3(0.1f + 2 * u(random), 0.1f + 2 * u(random), 0.1f + 2 * u(random));
    pose.radius = 0.05f + 0.8f * u(random);
    // About one pose in ten gets a core of length zero, a plain sphere, so that the degenerate
    // segment is covered too.
    pose.halfSegment = u(random) < 0.1f ? 0.0f : 1.5f * u(random);
    pose.box = btTransform(RandomRotation(random), btVector3(4 * u(random) - 2, 4 * u(random) - 2, 0));
    // Half the box's diagonal plus the capsule's half height: with the centres further apart than
    // this the two cannot touch.
    const float reach = pose.half.length() + pose.radius + pose.halfSegment;
    const btVector3 offset(reach * (2 * u(random) - 1), reach * (2 * u(random) - 1),
                           reach * (2 * u(random) - 1));
    pose.capsule = btTransform(RandomRotation(random), pose.box.getOrigin() + offset);
    return pose;
}

// The same, slid along the line from the box's centre until its surface is about `separation`
// from the box's.
Pose PoseAtSeparation(std::mt19937& random, double separation) {
    Pose pose = RandomPose(random);
    const btVector3 centre = pose.box.getOrigin();
    const btVector3 offset = pose.capsule.getOrigin() - centre;
    // Bisects the factor that scales the offset between centres. At 0 the core passes through the
    // box's centre, and since the box is convex the distance can only grow from there. Thirty
    // halvings narrow the range of 4 to about 4e-9. A target deeper than the radius cannot be met:
    // lo never moves, the capsule ends up at the box's centre, and the caller skips the pose.
    double lo = 0, hi = 4;
    for (int i = 0; i < 30; ++i) {
        const double mid = (lo + hi) / 2;
        pose.capsule.setOrigin(centre + offset * static_cast<btScalar>(mid));
        D3 a, b;
        SegmentOf(pose, a, b);
        (SegmentBoxDistance(a, b, pose.half, 400) - pose.radius < separation ? lo : hi) = mid;
    }
    return pose;
}

void SegmentOf(const Pose& pose, D3& a, D3& b) {
    // Column 1 of the basis is the capsule's local y axis in world space. With halfSegment 0 both
    // ends come out as the same point.
    const btVector3 axis = pose.capsule.getBasis().getColumn(1) * pose.halfSegment;
    a = Local(pose.box, pose.capsule.getOrigin() - axis);
    b = Local(pose.box, pose.capsule.getOrigin() + axis);
}

double PointSegmentDistance(D3 p, D3 a, D3 b) {
    const D3 d{b.x - a.x, b.y - a.y, b.z - a.z};
    const double length2 = d.x * d.x + d.y * d.y + d.z * d.z;
    // Projects the point onto the line and clamps to the segment: for a = (0, 0, 0), b = (2, 0, 0)
    // and p = (3, 1, 0), t is 1.5 and becomes 1, a distance of about 1.414. A segment of no length
    // uses t = 0, which avoids dividing by zero.
    double t = length2 > 0 ? ((p.x - a.x) * d.x + (p.y - a.y) * d.y + (p.z - a.z) * d.z) / length2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    const D3 c{a.x + d.x * t - p.x, a.y + d.y * t - p.y, a.z + d.z * t - p.z};
    return std::sqrt(c.x * c.x + c.y * c.y + c.z * c.z);
}

// How far apart the engine still keeps contact points for these two shapes.
float BreakingThreshold(const Pose& pose) {
    ColliderShape capsule(CapsuleGeometry(pose.radius, pose.halfSegment));
    ColliderShape box(BoxGeometry({pose.half.x(), pose.half.y(), pose.half.z()}));
    // Bullet scales its threshold by the size of each shape and gives the pair's manifold the
    // smaller of the two.
    return std::min(capsule.Get().getContactBreakingThreshold(gContactBreakingThreshold),
                    box.Get().getContactBreakingThreshold(gContactBreakingThreshold));
}

TEST(CapsuleBoxContact, MatchesABruteForceDistanceOnRandomPoses) {
    ContactWorld w;
    std::mt19937 random(7);
    std::uniform_real_distribution<double> u(0, 1);
    int near = 0, far = 0;
    // Runs until both quotas are full, so the number of poses tried depends on how many are
    // skipped. The limit of 5000 turns a generator that stops delivering into a failure instead of
    // an endless loop.
    for (int i = 0; near < 1000 || far < 200; ++i) {
        ASSERT_LT(i, 5000);
        // This only picks the target. Whether a pose counts as near or far is decided below from
        // its measured separation, since the slide hits the target only roughly.
        const bool wantNear = near < 1000;
        const Pose pose =
            PoseAtSeparation(random, wantNear ? -0.3 + 0.31 * u(random) : 0.06 + 0.2 * u(random));
        D3 a, b;
        SegmentOf(pose, a, b);
        const double coreDistance = SegmentBoxDistance(a, b, pose.half);
        if (coreDistance < 1e-6) continue;  // the core inside: the next test's case
        // The capsule is its core thickened by the radius, so a core 0.45 from the box with radius
        // 0.5 gives -0.05, an overlap of 0.05.
        const double separation = coreDistance - pose.radius;
        const float threshold = BreakingThreshold(pose);
        // This close to the threshold, rounding alone can decide whether a contact is kept, so
        // neither outcome could be demanded.
        if (std::fabs(separation - threshold) < 2e-3) continue;
        SCOPED_TRACE("pose " + std::to_string(i) + ", separation " + std::to_string(separation));
        const Found found = Collide(w, pose, i % 2 == 1);
        if (separation > threshold) {
            ++far;
            EXPECT_FALSE(found.any);
            continue;
        }
        ++near;
        ASSERT_TRUE(found.any);
        EXPECT_NEAR(found.separation, separation, 2e-4);
        // The point lies on the box's surface, and the normal leads from it to the capsule's core.
        const D3 onBox = Local(pose.box, found.onBox);
        EXPECT_NEAR(PointBoxDistance(onBox, pose.half), 0.0, 1e-5);
        // The largest signed overshoot is 0 on the surface and negative inside. It is needed
        // beside the check above, which gives 0 for a point deep in the box as well.
        const double outermost =
            std::max({std::fabs(onBox.x) - pose.half.x(), std::fabs(onBox.y) - pose.half.y(),
                      std::fabs(onBox.z) - pose.half.z()});
        EXPECT_NEAR(outermost, 0.0, 1e-4);
        // Separation plus radius is the distance from the box to the core, so a walk of that
        // length along the normal must end on the segment. This ties point, normal and depth
        // together.
        const btVector3 onCore = found.onBox + found.normal * (found.separation + pose.radius);
        EXPECT_NEAR(PointSegmentDistance(Local(pose.box, onCore), a, b), 0.0, 1e-3);
        EXPECT_NEAR(found.normal.length(), 1.0f, 1e-4f);
    }
}

// A core that reaches into the box is pushed out the shortest way: by exactly the reported depth
// along the normal it is clear, and a little less leaves it inside.
TEST(CapsuleBoxContact, ACoreInsideTheBoxLeavesByTheShortestWay) {
    ContactWorld w;
    std::mt19937 random(11);
    int checked = 0;
    for (int i = 0; checked < 300; ++i) {
        ASSERT_LT(i, 100000);
        Pose pose = RandomPose(random);
        D3 a, b;
        SegmentOf(pose, a, b);
        // The sampled distance is exactly 0 as soon as one sample lies in or on the box, so this
        // keeps just the poses whose core reaches in.
        if (SegmentBoxDistance(a, b, pose.half) > 0) continue;
        ++checked;
        SCOPED_TRACE("pose " + std::to_string(i));
        const Found found = Collide(w, pose, i % 2 == 0);
        ASSERT_TRUE(found.any);
        // The reported depth covers the way out for the core plus the radius: a separation of -0.8
        // with radius 0.5 leaves 0.3 for the core itself.
        const float exit = -found.separation - pose.radius;
        ASSERT_GE(exit, 0.0f);
        // Moves a copy of the capsule along the reported normal and measures the core's distance
        // to the box again.
        const auto coreDistanceAfter = [&](float move) {
            Pose moved = pose;
            moved.capsule.setOrigin(pose.capsule.getOrigin() + found.normal * move);
            D3 ma, mb;
            SegmentOf(moved, ma, mb);
            return SegmentBoxDistance(ma, mb, pose.half);
        };
        EXPECT_GT(coreDistanceAfter(exit + 2e-3f), 0.0);
        // With an exit shorter than 2 mm, a little less would mean moving backwards, which says
        // nothing about the way out.
        if (exit > 2e-3f) {
            EXPECT_EQ(coreDistanceAfter(exit - 2e-3f), 0.0);
        }
        // No face of the box offers a shorter way.
        for (int axis = 0; axis < 3; ++axis) {
            // The core's extent on this axis. With half 1 and a core from -0.2 to 0.4, leaving
            // through the positive face takes 1 + 0.2 = 1.2 and through the negative one 0.4 + 1 =
            // 1.4. The reported exit may be shorter than both, as an edge direction can be, but
            // not longer.
            const double lo = std::min((&a.x)[axis], (&b.x)[axis]);
            const double hi = std::max((&a.x)[axis], (&b.x)[axis]);
            EXPECT_LE(exit, std::min(pose.half[axis] - lo, hi + pose.half[axis]) + 1e-4);
        }
    }
}

// ---- at rest, against the engine's general convex search -----------------------------------------

// A capsule dropped onto a box floor, upright or lying, in a world of stock Bullet set up as ours.
float StockRestingHeight(Quat rotation, int steps) {
    // The capsule-box algorithm is not registered here, so Bullet handles this pair with its
    // general convex code.
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher(&configuration);
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &configuration);
    world.setGravity(btVector3(0, -9.81f, 0));
    world.getSolverInfo().m_linearSlop = 0.005f;
    ColliderShape floorShape(BoxGeometry({10, 0.5f, 10}));
    btCollisionObject floor;
    floor.setCollisionShape(&floorShape.Get());
    // Half a metre thick each way and centred at -0.5, so its top lies at height 0 and the
    // capsule's height can be read as a height above the floor.
    floor.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
    world.addCollisionObject(&floor);
    ColliderShape capsuleShape(CapsuleGeometry(0.5f, 0.5f));
    btVector3 inertia;
    capsuleShape.Get().calculateLocalInertia(1, inertia);
    btRigidBody capsule(1, nullptr, &capsuleShape.Get(), inertia);
    capsule.setWorldTransform(
        btTransform(btQuaternion(rotation.x, rotation.y, rotation.z, rotation.w), btVector3(0, 1.2f, 0)));
    // A zero angular factor keeps the capsule from toppling, the counterpart of freezing all three
    // rotation axes in the test below.
    capsule.setAngularFactor(btVector3(0, 0, 0));
    capsule.forceActivationState(DISABLE_DEACTIVATION);
    world.addRigidBody(&capsule);
    // With a maximum of 0 substeps Bullet takes the given time as one single step and does no
    // splitting or interpolation, so each call is one step of 0.02 s.
    for (int i = 0; i < steps; ++i) world.stepSimulation(0.02f, 0, 0.02f);
    const float height = capsule.getWorldTransform().getOrigin().y();
    // The body and the floor are taken out while the world still exists, since the world holds
    // plain pointers to them.
    world.removeRigidBody(&capsule);
    world.removeCollisionObject(&floor);
    return height;
}

// expectedHeight is the height of the capsule's centre above the floor's top.
struct RestCase {
    const char* name;
    Quat rotation;
    float expectedHeight;  // within the solver's slop
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// RestCase. Failures then show the case's name instead of raw bytes.
void PrintTo(const RestCase& c, std::ostream* out) {
    *out << c.name;
}

class CapsuleAtRest : public PhysicsTest, public ::testing::WithParamInterface<RestCase> {};

TEST_P(CapsuleAtRest, RestsAsOnTheEnginesOwnSearch) {
    const RestCase& c = GetParam();
    // 150 steps of 0.02 s are 3 s, ample for a short drop from 1.2 m to come to rest.
    constexpr int Steps = 150;
    MakeStaticBox("Floor", {0, -0.5f, 0}, {20, 1, 20});
    // The same capsule as in StockRestingHeight, given there by half segment 0.5 and here by its
    // full height: 2 x (0.5 + 0.5) = 2.
    const Made capsule = MakeCapsuleBody("Capsule", {0, 1.2f, 0}, 0.5f, 2.0f, true);
    capsule.object->GetTransform().SetRotation(c.rotation);
    capsule.body->SetFreezeRotation(true, true, true);
    host.PhysicsFrames(Steps);

    const float height = capsule.object->GetTransform().Position().y;
    // The match with Bullet's own result is held to 1 mm. The geometric height below gets 1 cm,
    // because the solver lets the capsule sink in by its slop.
    EXPECT_NEAR(height, StockRestingHeight(c.rotation, Steps), 1e-3f);
    EXPECT_NEAR(height, c.expectedHeight, 0.01f);
    // The last report for a contact that goes on. It must exist, since a capsule at rest still
    // touches the floor.
    const auto* rest = capsule.probe->Last("persist");
    ASSERT_NE(rest, nullptr);
    for (int i = 0; i < rest->report.pointCount; ++i) {
        EXPECT_LE(rest->report.Point(i).separation, 0.0f);
        EXPECT_GT(rest->report.Point(i).separation, -0.01f);  // settled into the floor by the slop
        EXPECT_NEAR(rest->report.Point(i).normal.y, 1.0f, 1e-3f);
    }
}

// Upright the centre sits at 0.5 + 0.5 = 1, and lying at the radius, 0.5. Leaning by 20 degrees
// shortens the core's upright part: 0.5 x cos 20° + 0.5 is about 0.97.
INSTANTIATE_TEST_SUITE_P(Poses, CapsuleAtRest,
                         ::testing::Values(RestCase{"Upright", Quat::Identity(), 1.0f},
                                           RestCase{"Lying", Quat::Euler(0, 0, 90), 0.5f},
                                           RestCase{"Leaning", Quat::Euler(20, 0, 0), 0.97f}),
                         CaseName());

}  // namespace
}  // namespace physics_test
