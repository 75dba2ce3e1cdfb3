/*
 * Describes a sphere collider's data and turns its radius into world-scaled geometry.
 */
#include <algorithm>
#include <cmath>

#include "platform/Physics.h"
#include "platform/Registry.h"

REGISTER_COMPONENT(SphereCollider);

void SphereCollider::Describe(TypeBuilder<SphereCollider>& type) {
    type.TakesNoSteps();
    DescribeCollider(type);
    type.Field("radius", &SphereCollider::_radius).Range(0.0, 1e6);
}

void SphereCollider::SetRadius(float radius) {
    _radius = radius;
    ShapeChanged();
}

Collider::Geometry SphereCollider::ScaledGeometry(Vec3 lossyScale) const {
    Geometry g;
    g.kind = Geometry::Kind::Sphere;
    // A sphere stays a sphere under uneven scale: the largest absolute axis counts, so scale (1,
    // -3, 2) turns radius 0.5 into 1.5.
    g.radius =
        std::max({std::fabs(lossyScale.x), std::fabs(lossyScale.y), std::fabs(lossyScale.z)}) * _radius;
    return g;
}
