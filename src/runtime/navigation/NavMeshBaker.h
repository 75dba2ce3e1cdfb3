#pragma once
#include <memory>

class dtNavMesh;
class NavGeometry;
class NavMeshSurface;

struct NavMeshDeleter {
    void operator()(dtNavMesh* mesh) const;
};
using NavMeshHandle = std::unique_ptr<dtNavMesh, NavMeshDeleter>;

// Builds a single-tile Detour mesh from marked geometry with the agent size of a surface's data.
// Answers null (and logs why) when the geometry yields no walkable polygon.
class NavMeshBaker {
public:
    static NavMeshHandle Bake(const NavGeometry& geometry, const NavMeshSurface& settings);
};
