/*
 * Works out a box's half extents from its size and its object's scale; a new size is passed on
 * through ShapeChanged.
 */
#include <cmath>

#include "platform/Physics.h"
#include "platform/Registry.h"

REGISTER_COMPONENT(BoxCollider);

void BoxCollider::Describe(TypeBuilder<BoxCollider>& type) {
    type.TakesNoSteps();
    DescribeCollider(type);
    type.Field("size", &BoxCollider::_size);
}

void BoxCollider::SetSize(Vec3 size) {
    _size = size;
    ShapeChanged();
}

Collider::Geometry BoxCollider::ScaledGeometry(Vec3 lossyScale) const {
    Geometry g;
    g.kind = Geometry::Kind::Box;
    // The absolute value keeps a mirrored scale from giving negative extents: scale -2 and size 3
    // give 3.
    g.halfSize = {0.5f * std::fabs(lossyScale.x * _size.x), 0.5f * std::fabs(lossyScale.y * _size.y),
                  0.5f * std::fabs(lossyScale.z * _size.z)};
    return g;
}
