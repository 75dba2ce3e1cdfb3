#pragma once
#include <LinearMath/btVector3.h>

// A segment against a solid box centred at the origin of its own frame, with half extents `half`;
// all points are in that frame. The capsule-versus-box contact is built on these.
namespace SegmentBox {

struct Nearest {
    btScalar t = 0;  // along the segment, 0 at a, 1 at b
    btScalar squaredDistance = 0;
    btVector3 onSegment;
    btVector3 onBox;
};

// The exact nearest pair of points between segment a..b and the box (distance 0 inside it).
Nearest FindNearest(const btVector3& a, const btVector3& b, const btVector3& half);

struct Exit {
    btVector3 direction;  // unit
    btScalar distance = 0;
};

// For a segment that reaches into the box: the shortest move that takes it out.
Exit ShortestExit(const btVector3& a, const btVector3& b, const btVector3& half);

btVector3 ClosestOnBox(const btVector3& p, const btVector3& half);
btScalar SquaredDistance(const btVector3& p, const btVector3& half);

}  // namespace SegmentBox
