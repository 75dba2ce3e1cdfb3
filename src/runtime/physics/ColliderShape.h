#pragma once
#include <memory>

#include "platform/Physics.h"

class btCollisionShape;

// The engine shape of one collider. It is resized in place, never replaced, so the body that holds
// it keeps its velocity and its contacts go on.
class ColliderShape {
public:
    explicit ColliderShape(const Collider::Geometry& geometry);
    ~ColliderShape();
    ColliderShape(const ColliderShape&) = delete;
    ColliderShape& operator=(const ColliderShape&) = delete;

    btCollisionShape& Get() const { return *_shape; }
    // Answers whether anything changed.
    bool Resize(const Collider::Geometry& geometry);

private:
    Collider::Geometry _geometry;
    std::unique_ptr<btCollisionShape> _shape;
};
