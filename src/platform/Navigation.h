#pragma once
#include <span>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/RegistryFwd.h"
#include "platform/RuntimeAccess.h"

// The navigation mesh and its path query.
//
// When a scene that holds a NavMeshSurface loads, the mesh is baked (after the scene's creation
// steps, before its first-frame steps) from the colliders of the active objects marked with a
// NavMeshSurface (walkable ground) or a NavMeshObstacle (blocks the ground under and beside it).
// A mark covers the colliders of its object and of the object's children; triggers are left out.
// The walkable area is eroded by the agent radius of the surface's data.

// Corner points of a path, at floor height, in order. The caller keeps one and reuses it: a query
// writes into its buffer and allocates nothing.
class NavMeshPath {
public:
    static constexpr int DefaultCapacity = 64;
    explicit NavMeshPath(int capacity = DefaultCapacity);

    int CornerCount() const { return _count; }
    Vec3 Corner(int index) const { return _corners[static_cast<size_t>(index)]; }
    std::span<const Vec3> Corners() const { return {_corners.data(), static_cast<size_t>(_count)}; }
    int Capacity() const { return static_cast<int>(_corners.size()); }
    // The path reached its end point (false when it stops at the nearest reachable point).
    bool IsComplete() const { return _complete; }
    void Clear();

private:
    friend struct RuntimeAccess;
    std::vector<Vec3> _corners;
    int _count = 0;
    bool _complete = false;
};

namespace NavMesh {
// A mesh has been baked and not dropped since.
bool HasMesh();
// A path over every area type from `start` to `end`. False (and an empty path) when either point
// finds no mesh near it. A path that ends short of `end`, at the nearest reachable point, counts
// as found. The first corner is the start and the last the end, both moved onto the mesh.
bool CalculatePath(Vec3 start, Vec3 end, NavMeshPath& path);
// The mesh point nearest to `point` within the query's search box; false when there is none.
bool SamplePosition(Vec3 point, Vec3& onMesh);
// Bakes the mesh again from the marks of the loaded scenes (a mesh without marks is dropped).
void Bake();
}  // namespace NavMesh

// Marks the colliders of its object and children as walkable ground, and carries the agent's size
// used for the bake.
class NavMeshSurface final : public Component {
public:
    static void Describe(TypeBuilder<NavMeshSurface>& type);

    float AgentRadius() const { return _agentRadius; }
    float AgentHeight() const { return _agentHeight; }
    float AgentMaxClimb() const { return _agentMaxClimb; }
    float AgentMaxSlope() const { return _agentMaxSlope; }
    float CellSize() const { return _cellSize; }
    float CellHeight() const { return _cellHeight; }

private:
    float _agentRadius = 0.5f;
    float _agentHeight = 2.0f;
    float _agentMaxClimb = 0.4f;
    float _agentMaxSlope = 45.0f;  // degrees
    float _cellSize = 0.15f;
    float _cellHeight = 0.1f;
};

// Marks the colliders of its object and children as obstacles: the ground they stand on is not
// walkable, nor is the agent radius around them.
class NavMeshObstacle final : public Component {
public:
    static void Describe(TypeBuilder<NavMeshObstacle>& type);
};
