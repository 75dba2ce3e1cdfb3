#pragma once
#include <vector>

#include "platform/Math.h"

class Collider;

// Triangles to bake from, each with the area it gives the ground: walkable or blocked.
class NavGeometry {
public:
    void AddCollider(const Collider& collider, bool walkable);

    const std::vector<float>& Vertices() const { return _vertices; }
    const std::vector<int>& Triangles() const { return _triangles; }
    const std::vector<unsigned char>& Walkable() const { return _walkable; }
    int VertexCount() const { return static_cast<int>(_vertices.size() / 3); }
    int TriangleCount() const { return static_cast<int>(_walkable.size()); }
    bool Empty() const { return _walkable.empty(); }

private:
    void AddBox(Vec3 center, Quat rotation, Vec3 halfSize, bool walkable);
    void AddTriangle(int a, int b, int c, Vec3 boxCenter, bool walkable);
    Vec3 Vertex(int index) const;

    std::vector<float> _vertices;
    std::vector<int> _triangles;
    std::vector<unsigned char> _walkable;  // 1 walkable, 0 obstacle, per triangle
};
