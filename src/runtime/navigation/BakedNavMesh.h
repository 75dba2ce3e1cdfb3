#pragma once
#include <memory>
#include <span>

#include "platform/Math.h"

class NavGeometry;
class NavMeshSurface;

// A baked navigation mesh and its path queries. The desktop bakes and queries with Recast and
// Detour linked in; the browser runs the same library's WebAssembly build through the page's
// navigation bridge. NavigationSystem holds one and knows nothing of either.
class BakedNavMesh {
public:
    // Polygons a path may cross; longer paths end at the farthest polygon reached.
    static constexpr int MaxPathPolygons = 256;
    static constexpr int QueryNodes = 2048;

    // Null (having logged why) when the geometry yields no walkable polygon.
    static std::unique_ptr<BakedNavMesh> Bake(const NavGeometry& geometry, const NavMeshSurface& settings);
    ~BakedNavMesh();
    BakedNavMesh(const BakedNavMesh&) = delete;
    BakedNavMesh& operator=(const BakedNavMesh&) = delete;

    // The mesh point nearest to `point` within `extents` (half sizes of the search box).
    bool SamplePosition(Vec3 point, Vec3 extents, Vec3& onMesh) const;
    // The path's corners from start to end, both moved onto the mesh, written into `corners`;
    // their count, 0 when either point finds no mesh or no path is found. A path that stops at the
    // nearest reachable point counts, with `complete` false.
    int CalculatePath(Vec3 start, Vec3 end, Vec3 extents, std::span<Vec3> corners, bool& complete) const;

private:
    struct State;  // the library's mesh and query, kept out of this header
    explicit BakedNavMesh(std::unique_ptr<State> state);
    std::unique_ptr<State> _state;
};
