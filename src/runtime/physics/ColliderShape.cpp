#include "runtime/physics/ColliderShape.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>

namespace {

using Kind = Collider::Geometry::Kind;

// Degenerate sizes would give the engine NaNs; a tenth of a millimetre is nothing in the arena.
constexpr float MinSize = 1e-4f;

// Sizes are set outright rather than through local scaling, which rescales from the previous size
// and breaks down once a size reaches zero.
void ResizeCapsule(btCapsuleShape& capsule, float radius, float halfSegment) {
    const float r = std::max(radius, MinSize);
    capsule.setImplicitShapeDimensions(btVector3(r, std::max(halfSegment, 0.0f), r));
    // A capsule's whole radius is its margin; its own setMargin ignores the call on purpose.
    capsule.btConvexInternalShape::setMargin(r);
}

void ResizeBox(btBoxShape& box, Vec3 halfSize) {
    const btVector3 half(std::max(halfSize.x, 0.0f), std::max(halfSize.y, 0.0f), std::max(halfSize.z, 0.0f));
    // Bullet's usual rounded margin, but never more than a tenth of the box.
    const btScalar margin = std::min(btScalar(CONVEX_DISTANCE_MARGIN), half[half.minAxis()] * btScalar(0.1));
    box.setMargin(margin);
    box.setImplicitShapeDimensions(half - btVector3(margin, margin, margin));
}

std::unique_ptr<btCollisionShape> MakeShape(Kind kind) {
    switch (kind) {
        case Kind::Capsule:
            return std::make_unique<btCapsuleShape>(1.0f, 1.0f);
        case Kind::Box:
            return std::make_unique<btBoxShape>(btVector3(0.5f, 0.5f, 0.5f));
        case Kind::Sphere:
            break;
    }
    return std::make_unique<btSphereShape>(0.5f);
}

bool SameGeometry(const Collider::Geometry& a, const Collider::Geometry& b) {
    return a.kind == b.kind && a.radius == b.radius && a.halfSegment == b.halfSegment &&
           a.halfSize.x == b.halfSize.x && a.halfSize.y == b.halfSize.y && a.halfSize.z == b.halfSize.z;
}

}  // namespace

ColliderShape::ColliderShape(const Collider::Geometry& geometry, std::unique_ptr<btCollisionShape> kept)
    : _shape(kept ? std::move(kept) : MakeShape(geometry.kind)) {
    _geometry.kind = geometry.kind;
    _geometry.radius = -1.0f;  // differs from any real size, so the first resize applies
    Resize(geometry);
}

ColliderShape::~ColliderShape() = default;

std::unique_ptr<btCollisionShape> ColliderShape::Release() {
    return std::move(_shape);
}

bool ColliderShape::Resize(const Collider::Geometry& geometry) {
    if (SameGeometry(geometry, _geometry)) return false;
    _geometry = geometry;
    switch (geometry.kind) {
        case Kind::Capsule:
            ResizeCapsule(static_cast<btCapsuleShape&>(*_shape), geometry.radius, geometry.halfSegment);
            break;
        case Kind::Box:
            ResizeBox(static_cast<btBoxShape&>(*_shape), geometry.halfSize);
            break;
        case Kind::Sphere:
            static_cast<btSphereShape&>(*_shape).setUnscaledRadius(std::max(geometry.radius, MinSize));
            break;
    }
    return true;
}
