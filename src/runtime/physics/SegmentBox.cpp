#include "runtime/physics/SegmentBox.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace SegmentBox {

namespace {
constexpr btScalar Parallel = btScalar(1e-12);
}  // namespace

btVector3 ClosestOnBox(const btVector3& p, const btVector3& half) {
    return {std::clamp(p.x(), -half.x(), half.x()), std::clamp(p.y(), -half.y(), half.y()),
            std::clamp(p.z(), -half.z(), half.z())};
}

btScalar SquaredDistance(const btVector3& p, const btVector3& half) {
    btScalar sum = 0;
    for (int i = 0; i < 3; ++i) {
        const btScalar outside = std::fabs(p[i]) - half[i];
        if (outside > 0) sum += outside * outside;
    }
    return sum;
}

// The squared distance along the segment is convex and, between the parameters where the segment
// crosses a face plane of the box, a plain quadratic: minimise each piece and keep the least.
Nearest FindNearest(const btVector3& a, const btVector3& b, const btVector3& half) {
    const btVector3 d = b - a;
    std::array<btScalar, 8> cuts{0, 1};
    size_t count = 2;
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(d[i]) < Parallel) continue;
        for (const btScalar side : {-half[i], half[i]}) {
            const btScalar t = (side - a[i]) / d[i];
            if (t > 0 && t < 1) cuts[count++] = t;
        }
    }
    for (size_t i = 1; i < count; ++i)  // a handful of values: insertion sort
        for (size_t j = i; j > 0 && cuts[j] < cuts[j - 1]; --j) std::swap(cuts[j], cuts[j - 1]);

    Nearest best;
    best.squaredDistance = SquaredDistance(a, half);
    for (size_t k = 0; k + 1 < count; ++k) {
        const btScalar t0 = cuts[k], t1 = cuts[k + 1];
        if (t1 <= t0) continue;
        const btVector3 mid = a + d * ((t0 + t1) / 2);
        btScalar curvature = 0, slope = 0;
        for (int i = 0; i < 3; ++i) {
            const btScalar side = mid[i] > half[i] ? half[i] : (mid[i] < -half[i] ? -half[i] : 0);
            if (side == 0) continue;
            curvature += d[i] * d[i];
            slope += d[i] * (a[i] - side);
        }
        const btScalar t = curvature > 0 ? std::clamp(-slope / curvature, t0, t1) : t0;
        const btScalar squared = SquaredDistance(a + d * t, half);
        if (squared < best.squaredDistance) {
            best.squaredDistance = squared;
            best.t = t;
        }
    }
    best.onSegment = a + d * best.t;
    best.onBox = ClosestOnBox(best.onSegment, half);
    return best;
}

// Separating-axis test of a segment and a box: the candidate axes are the box's face normals and
// the segment's direction crossed with each box edge.
Exit ShortestExit(const btVector3& a, const btVector3& b, const btVector3& half) {
    const btVector3 d = b - a;
    std::array<btVector3, 6> axes{btVector3(1, 0, 0), btVector3(0, 1, 0), btVector3(0, 0, 1)};
    size_t count = 3;
    const btScalar length2 = d.length2();
    for (int i = 0; i < 3 && length2 > Parallel; ++i) {
        const btVector3 axis = d.cross(axes[static_cast<size_t>(i)]);
        if (axis.length2() > length2 * btScalar(1e-8)) axes[count++] = axis.normalized();
    }
    Exit best{btVector3(0, 1, 0), BT_LARGE_FLOAT};
    for (size_t k = 0; k < count; ++k) {
        const btVector3& n = axes[k];
        const btScalar reach =
            half.x() * std::fabs(n.x()) + half.y() * std::fabs(n.y()) + half.z() * std::fabs(n.z());
        const btScalar pa = a.dot(n), pb = b.dot(n);
        const btScalar up = reach - std::min(pa, pb);
        const btScalar down = std::max(pa, pb) + reach;
        if (up < best.distance) best = {n, up};
        if (down < best.distance) best = {-n, down};
    }
    return best;
}

}  // namespace SegmentBox
