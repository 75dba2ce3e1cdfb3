#include "runtime/physics/CapsuleBoxAlgorithm.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>

#include "runtime/physics/SegmentBox.h"

namespace {

// Below this the segment touches the box and the separated normal is no longer well defined.
constexpr btScalar Touching = btScalar(1e-10);
// An end of the segment touches too when its own normal is this close to the nearest point's
// (a capsule lying on a face).
constexpr btScalar SameFace = btScalar(0.999);

struct Frame {
    const btTransform& box;
    btManifoldResult& result;
    btScalar threshold;

    // `normal` points from the box towards the capsule, `onBox` is on the box's surface; both in
    // the box's frame.
    void Add(const btVector3& normal, const btVector3& onBox, btScalar separation) const {
        if (separation > threshold) return;
        result.addContactPoint(box.getBasis() * normal, box * onBox, separation);
    }
};

void AddEnd(const Frame& frame, const btVector3& end, const btVector3& half, const btVector3& normal,
            btScalar radius) {
    const btVector3 onBox = SegmentBox::ClosestOnBox(end, half);
    const btVector3 away = end - onBox;
    const btScalar distance2 = away.length2();
    if (distance2 <= Touching) return;
    const btScalar distance = std::sqrt(distance2);
    const btVector3 endNormal = away / distance;
    if (endNormal.dot(normal) < SameFace) return;
    frame.Add(endNormal, onBox, distance - radius);
}

}  // namespace

CapsuleBoxAlgorithm::CapsuleBoxAlgorithm(btPersistentManifold* manifold,
                                         const btCollisionAlgorithmConstructionInfo& info,
                                         const btCollisionObjectWrapper* body0,
                                         const btCollisionObjectWrapper* body1, bool swapped)
    : btActivatingCollisionAlgorithm(info, body0, body1), _manifold(manifold), _swapped(swapped) {
    const btCollisionObject* capsule = (swapped ? body1 : body0)->getCollisionObject();
    const btCollisionObject* box = (swapped ? body0 : body1)->getCollisionObject();
    if (!_manifold && m_dispatcher->needsCollision(capsule, box)) {
        _manifold = m_dispatcher->getNewManifold(capsule, box);
        _ownsManifold = true;
    }
}

CapsuleBoxAlgorithm::~CapsuleBoxAlgorithm() {
    if (_ownsManifold && _manifold) m_dispatcher->releaseManifold(_manifold);
}

void CapsuleBoxAlgorithm::getAllContactManifolds(btManifoldArray& manifolds) {
    if (_manifold && _ownsManifold) manifolds.push_back(_manifold);
}

void CapsuleBoxAlgorithm::processCollision(const btCollisionObjectWrapper* body0,
                                           const btCollisionObjectWrapper* body1, const btDispatcherInfo&,
                                           btManifoldResult* result) {
    if (!_manifold) return;
    const btCollisionObjectWrapper* capsuleWrap = _swapped ? body1 : body0;
    const btCollisionObjectWrapper* boxWrap = _swapped ? body0 : body1;
    const auto& capsule = *static_cast<const btCapsuleShape*>(capsuleWrap->getCollisionShape());
    const auto& box = *static_cast<const btBoxShape*>(boxWrap->getCollisionShape());
    result->setPersistentManifold(_manifold);

    // The capsule's core segment in the box's frame.
    const btTransform& boxPose = boxWrap->getWorldTransform();
    const btTransform& capsulePose = capsuleWrap->getWorldTransform();
    const btVector3 axis = capsulePose.getBasis().getColumn(capsule.getUpAxis()) * capsule.getHalfHeight();
    const btVector3 centre = boxPose.invXform(capsulePose.getOrigin());
    const btVector3 halfAxis = axis * boxPose.getBasis();  // into the box's frame
    const btVector3 a = centre - halfAxis;
    const btVector3 b = centre + halfAxis;
    const btVector3 half = box.getHalfExtentsWithMargin();
    const btScalar radius = capsule.getRadius();
    const Frame frame{boxPose, *result, _manifold->getContactBreakingThreshold()};

    const SegmentBox::Nearest nearest = SegmentBox::FindNearest(a, b, half);
    if (nearest.squaredDistance > Touching) {
        const btScalar distance = std::sqrt(nearest.squaredDistance);
        const btVector3 normal = (nearest.onSegment - nearest.onBox) / distance;
        // The nearest point goes in last: the manifold merges points that lie close together and
        // keeps the newer one.
        const btScalar apart = radius / (2 * std::max(capsule.getHalfHeight(), radius));
        if (nearest.t > apart) AddEnd(frame, a, half, normal, radius);
        if (nearest.t < 1 - apart) AddEnd(frame, b, half, normal, radius);
        frame.Add(normal, nearest.onBox, distance - radius);
    } else {
        // The core reaches into the box: out along the shortest way, from its deepest end.
        const SegmentBox::Exit exit = SegmentBox::ShortestExit(a, b, half);
        const btVector3& deepest = a.dot(exit.direction) <= b.dot(exit.direction) ? a : b;
        frame.Add(exit.direction, deepest + exit.direction * exit.distance, -(exit.distance + radius));
    }
    if (_ownsManifold && _manifold->getNumContacts()) result->refreshContactPoints();
}

btCollisionAlgorithm* CapsuleBoxAlgorithm::CreateFunc::CreateCollisionAlgorithm(
    btCollisionAlgorithmConstructionInfo& info, const btCollisionObjectWrapper* body0,
    const btCollisionObjectWrapper* body1) {
    void* memory = info.m_dispatcher1->allocateCollisionAlgorithm(sizeof(CapsuleBoxAlgorithm));
    return new (memory) CapsuleBoxAlgorithm(info.m_manifold, info, body0, body1, m_swapped);
}

void CapsuleBoxAlgorithm::Register(btCollisionDispatcher& dispatcher, CreateFunc& capsuleFirst,
                                   CreateFunc& boxFirst) {
    dispatcher.registerCollisionCreateFunc(CAPSULE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &capsuleFirst);
    dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, CAPSULE_SHAPE_PROXYTYPE, &boxFirst);
}
