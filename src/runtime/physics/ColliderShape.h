#pragma once
#include <memory>

#include "platform/Physics.h"

class btCollisionShape;

// The engine shape of one collider. It is resized in place, never replaced, so the body that holds
// it keeps its velocity and its contacts go on.
class ColliderShape {
public:
    // `kept`, when given, is an engine shape of the geometry's kind that another collider left.
    explicit ColliderShape(const Collider::Geometry& geometry,
                           std::unique_ptr<btCollisionShape> kept = nullptr);
    ~ColliderShape();
    ColliderShape(const ColliderShape&) = delete;
    ColliderShape& operator=(const ColliderShape&) = delete;

    btCollisionShape& Get() const { return *_shape; }
    // Answers whether anything changed.
    bool Resize(const Collider::Geometry& geometry);
    Collider::Geometry::Kind Kind() const { return _geometry.kind; }
    std::unique_ptr<btCollisionShape> Release();

private:
    Collider::Geometry _geometry;
    std::unique_ptr<btCollisionShape> _shape;
};
