/*
 * Collects colliders as one triangle soup for the baker. Each accepted collider becomes a box in
 * world space, which adds 8 vertices and 12 triangles. Vertices are flat float triples, triangles
 * are index triples into them, and _walkable runs parallel with one flag per triangle.
 */
#include "runtime/navigation/NavGeometry.h"

#include <utility>

#include "platform/Physics.h"
#include "platform/Transform.h"

namespace {
// Corner i of a box: bit 0 picks +x, bit 1 +y, bit 2 +z.
constexpr int Faces[6][4] = {{0, 2, 6, 4}, {1, 5, 7, 3}, {0, 4, 5, 1},
                             {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 6, 7, 5}};
}  // namespace

void NavGeometry::AddCollider(const Collider& collider, bool walkable) {
    if (collider.IsTrigger()) return;
    const Transform& t = collider.GetTransform();
    const Collider::Geometry g = collider.ScaledGeometry(t.LossyScale());
    if (g.kind == Collider::Geometry::Kind::Box) {
        AddBox(t.TransformPoint(collider.Center()), t.Rotation(), g.halfSize, walkable);
        return;
    }
    // Round shapes bake as the box around them.
    const Bounds b = collider.WorldBounds();
    // The bounds are already in world space, so the collider's own rotation must not be applied
    // again.
    AddBox(b.center, Quat::Identity(), b.extents, walkable);
}

void NavGeometry::AddBox(Vec3 center, Quat rotation, Vec3 halfSize, bool walkable) {
    // Indices are relative to this box's first vertex: the second box added starts at 8.
    const int first = VertexCount();
    for (int i = 0; i < 8; ++i) {
        // Corner 5 is binary 101, so it lies at +x, -y, +z.
        const Vec3 local{(i & 1) ? halfSize.x : -halfSize.x, (i & 2) ? halfSize.y : -halfSize.y,
                         (i & 4) ? halfSize.z : -halfSize.z};
        const Vec3 p = center + rotation * local;
        _vertices.insert(_vertices.end(), {p.x, p.y, p.z});
    }
    // Each face as two triangles wound so that the ground builder sees its outward normal.
    for (const auto& face : Faces) {
        AddTriangle(first + face[0], first + face[1], first + face[2], center, walkable);
        AddTriangle(first + face[0], first + face[2], first + face[3], center, walkable);
    }
}

Vec3 NavGeometry::Vertex(int index) const {
    const size_t i = static_cast<size_t>(index) * 3;
    return {_vertices[i], _vertices[i + 1], _vertices[i + 2]};
}

void NavGeometry::AddTriangle(int a, int b, int c, Vec3 boxCenter, bool walkable) {
    const Vec3 pa = Vertex(a), pb = Vertex(b), pc = Vertex(c);
    const Vec3 normal = Vec3::Cross(pb - pa, pc - pa);
    const Vec3 outward = (pa + pb + pc) * (1.0f / 3.0f) - boxCenter;
    // The order in Faces need not be consistent, as it is put right here. In an unrotated box,
    // corners 0, 2, 6 of the -x face give a normal along +x; the dot product is negative, and the
    // triangle is stored as 0, 6, 2.
    if (Vec3::Dot(normal, outward) < 0.0f) std::swap(b, c);
    _triangles.insert(_triangles.end(), {a, b, c});
    _walkable.push_back(walkable ? 1 : 0);
}
