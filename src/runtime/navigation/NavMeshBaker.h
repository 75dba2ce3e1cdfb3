#pragma once
#include <memory>
#include <vector>

class dtNavMesh;
class NavGeometry;
class NavMeshSurface;

struct NavMeshDeleter {
    void operator()(dtNavMesh* mesh) const;
};
using NavMeshHandle = std::unique_ptr<dtNavMesh, NavMeshDeleter>;

// Builds a single-tile Detour mesh from marked geometry with the agent size of a surface's data.
// Answers null (and logs why) when the geometry yields no walkable polygon, or a grid too large to
// build. The grid covers the walkable ground (and the agent's height above it): obstacles beyond
// it block nothing anyone walks on, wherever data puts them. The same geometry and settings give
// the same mesh, so a process bakes each once and copies it afterwards (levels reload all the
// time, on the same ground). The browser's bake plans the same grid and uses the same tuning.
class NavMeshBaker {
public:
    static constexpr int VertsPerPoly = 6;
    static constexpr unsigned short WalkFlag = 1;
    static constexpr float EdgeMaxLength = 12.0f;
    static constexpr float EdgeMaxError = 1.3f;
    static constexpr int MinRegionSize = 2;     // cells on a side: smaller islands are dropped
    static constexpr int MergeRegionSize = 20;  // cells on a side: smaller regions merge with neighbours
    static constexpr float DetailSampleDist = 6.0f;
    static constexpr float DetailSampleMaxError = 1.0f;
    // Cells on a side past which a bake is refused: such a grid is data gone wrong, not an arena.
    static constexpr int MaxGridCells = 4096;

    struct Grid {
        float min[3] = {0, 0, 0};
        float max[3] = {0, 0, 0};
        int width = 0;
        int height = 0;  // cells along z
    };

    static NavMeshHandle Bake(const NavGeometry& geometry, const NavMeshSurface& settings);
    // The grid a bake of this geometry uses.
    static Grid PlanGrid(const NavGeometry& geometry, const NavMeshSurface& settings);
    // False, having logged why, for a grid with no ground or one too large to build.
    static bool Bakeable(const Grid& grid);
    // The data of the mesh built from this geometry and settings earlier in the process, or null.
    static const std::vector<unsigned char>* Kept(const NavGeometry& geometry,
                                                  const NavMeshSurface& settings);
    // Keeps a mesh just built (Detour's tile data on the desktop, the bridge's export in the browser).
    static void Keep(const NavGeometry& geometry, const NavMeshSurface& settings, const unsigned char* data,
                     int size);
    // Meshes actually built (not copied) by this process.
    static int BuildCount();
};
