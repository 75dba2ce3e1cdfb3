/*
 * Derives a capsule's radius and core segment from its radius, its height and the object's scale;
 * both setters pass the change on through ShapeChanged.
 */
#include <algorithm>
#include <cmath>

#include "platform/Physics.h"
#include "platform/Registry.h"

REGISTER_COMPONENT(CapsuleCollider);

void CapsuleCollider::Describe(TypeBuilder<CapsuleCollider>& type) {
    type.TakesNoSteps();
    DescribeCollider(type);
    type.Field("radius", &CapsuleCollider::_radius)
        .Range(0.0, 1e6)
        .Field("height", &CapsuleCollider::_height)
        .Range(0.0, 1e6);
}

void CapsuleCollider::SetRadius(float radius) {
    _radius = radius;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    _height = height;
    ShapeChanged();
}

Collider::Geometry CapsuleCollider::ScaledGeometry(Vec3 lossyScale) const {
    Geometry g;
    g.kind = Geometry::Kind::Capsule;
    // The cross-section stays round, so the larger sideways scale counts: scale (2, 1, -3) and
    // radius 0.5 give 1.5.
    g.radius = std::max(std::fabs(lossyScale.x), std::fabs(lossyScale.z)) * _radius;
    // A capsule shorter than its two caps is a sphere.
    g.halfSegment = std::max(0.0f, 0.5f * std::fabs(lossyScale.y) * _height - g.radius);
    return g;
}
