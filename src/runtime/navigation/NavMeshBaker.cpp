/*
 * Turns collected triangles into a Detour navigation mesh. Bake first asks for bytes kept for this
 * geometry and these settings and builds the mesh from a copy of them. Otherwise it plans a grid,
 * runs Recast's voxel and polygon steps into one scratch object, packs the result into a block of
 * Detour data, passes that to Keep and then gives it to the mesh. Empty geometry, a refused grid
 * or a failed step ends in a null handle.
 */
#include "runtime/navigation/NavMeshBaker.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "platform/Log.h"
#include "platform/Navigation.h"
#include "runtime/navigation/NavGeometry.h"

namespace {
// Recast's intermediate products, freed together whatever step fails.
struct BuildScratch {
    rcHeightfield* solid = rcAllocHeightfield();
    rcCompactHeightfield* compact = rcAllocCompactHeightfield();
    rcContourSet* contours = rcAllocContourSet();
    rcPolyMesh* polys = rcAllocPolyMesh();
    rcPolyMeshDetail* detail = rcAllocPolyMeshDetail();
    ~BuildScratch() {
        rcFreeHeightField(solid);
        rcFreeCompactHeightfield(compact);
        rcFreeContourSet(contours);
        rcFreePolyMesh(polys);
        rcFreePolyMeshDetail(detail);
    }
};

// Recast wants the agent's size in whole cells and Detour wants it in world units, so both are
// carried.
struct Config {
    rcConfig rc{};
    float radius = 0, height = 0, climb = 0;
};

Config MakeConfig(const NavMeshBaker::Grid& grid, const NavMeshSurface& s) {
    Config c;
    rcConfig& rc = c.rc;
    rc.cs = s.CellSize();
    rc.ch = s.CellHeight();
    rc.walkableSlopeAngle = s.AgentMaxSlope();
    // Height and radius round up and climb rounds down, so the agent in cells is no smaller and no
    // better a climber than the real one. With cells 0.2 high, a height of 1.9 becomes 10 cells
    // and a climb of 0.5 becomes 2.
    rc.walkableHeight = static_cast<int>(std::ceil(s.AgentHeight() / rc.ch));
    rc.walkableClimb = static_cast<int>(std::floor(s.AgentMaxClimb() / rc.ch));
    rc.walkableRadius = static_cast<int>(std::ceil(s.AgentRadius() / rc.cs));
    rc.maxEdgeLen = static_cast<int>(NavMeshBaker::EdgeMaxLength / rc.cs);
    rc.maxSimplificationError = NavMeshBaker::EdgeMaxError;
    // Region sizes are given as the side of a square, while Recast compares areas in cells.
    rc.minRegionArea = NavMeshBaker::MinRegionSize * NavMeshBaker::MinRegionSize;
    rc.mergeRegionArea = NavMeshBaker::MergeRegionSize * NavMeshBaker::MergeRegionSize;
    rc.maxVertsPerPoly = NavMeshBaker::VertsPerPoly;
    // Here the conversion goes the other way: the constants count cells, and Recast takes world
    // units.
    rc.detailSampleDist = NavMeshBaker::DetailSampleDist * rc.cs;
    rc.detailSampleMaxError = NavMeshBaker::DetailSampleMaxError * rc.ch;
    rcVcopy(rc.bmin, grid.min);
    rcVcopy(rc.bmax, grid.max);
    rc.width = grid.width;
    rc.height = grid.height;
    c.radius = s.AgentRadius();
    c.height = s.AgentHeight();
    c.climb = s.AgentMaxClimb();
    return c;
}

// Walkable triangles keep the area Recast gives them by slope; obstacle triangles block.
std::vector<unsigned char> TriangleAreas(rcContext& ctx, const NavGeometry& g, float slope) {
    // Starts out blocked because Recast marks only the triangles that pass the slope test and
    // leaves the others alone.
    std::vector<unsigned char> areas(static_cast<size_t>(g.TriangleCount()), RC_NULL_AREA);
    rcMarkWalkableTriangles(&ctx, slope, g.Vertices().data(), g.VertexCount(), g.Triangles().data(),
                            g.TriangleCount(), areas.data());
    // Must follow the marking: the flat top of an obstacle passes the slope test and would count
    // as ground.
    for (size_t i = 0; i < areas.size(); ++i)
        if (!g.Walkable()[i]) areas[i] = RC_NULL_AREA;
    return areas;
}

bool BuildPolys(rcContext& ctx, const NavGeometry& g, const rcConfig& rc, BuildScratch& b) {
    if (!rcCreateHeightfield(&ctx, *b.solid, rc.width, rc.height, rc.bmin, rc.bmax, rc.cs, rc.ch))
        return false;
    const std::vector<unsigned char> areas = TriangleAreas(ctx, g, rc.walkableSlopeAngle);
    // Obstacle triangles are rasterized too; their spans take up room, which is how they cut into
    // the ground.
    if (!rcRasterizeTriangles(&ctx, g.Vertices().data(), g.VertexCount(), g.Triangles().data(), areas.data(),
                              g.TriangleCount(), *b.solid, rc.walkableClimb))
        return false;
    // This filter can make a blocked span walkable when it is a small step above ground, so it
    // runs first; after the other two it could bring back spans they had removed.
    rcFilterLowHangingWalkableObstacles(&ctx, rc.walkableClimb, *b.solid);
    rcFilterLedgeSpans(&ctx, rc.walkableHeight, rc.walkableClimb, *b.solid);
    rcFilterWalkableLowHeightSpans(&ctx, rc.walkableHeight, *b.solid);
    // Each step reads what the one before it produced, and the chain stops at the first failure.
    // Eroding by the agent's radius comes before the regions, so that paths can treat the agent as
    // a point and still clear the walls.
    return rcBuildCompactHeightfield(&ctx, rc.walkableHeight, rc.walkableClimb, *b.solid, *b.compact) &&
           rcErodeWalkableArea(&ctx, rc.walkableRadius, *b.compact) &&
           rcBuildDistanceField(&ctx, *b.compact) &&
           rcBuildRegions(&ctx, *b.compact, 0, rc.minRegionArea, rc.mergeRegionArea) &&
           rcBuildContours(&ctx, *b.compact, rc.maxSimplificationError, rc.maxEdgeLen, *b.contours) &&
           rcBuildPolyMesh(&ctx, *b.contours, rc.maxVertsPerPoly, *b.polys) &&
           rcBuildPolyMeshDetail(&ctx, *b.polys, *b.compact, rc.detailSampleDist, rc.detailSampleMaxError,
                                 *b.detail);
}

NavMeshHandle MeshFromData(const unsigned char* data, int size) {
    // The mesh will own and free its block, and Detour writes links into it, so the kept bytes are
    // copied instead of shared.
    auto* copy = static_cast<unsigned char*>(dtAlloc(static_cast<size_t>(size), DT_ALLOC_PERM));
    if (!copy) return nullptr;
    std::memcpy(copy, data, static_cast<size_t>(size));
    NavMeshHandle mesh(dtAllocNavMesh());
    if (!mesh || dtStatusFailed(mesh->init(copy, size, DT_TILE_FREE_DATA))) {
        // Ownership passes to the mesh only when init succeeds; until then the block has to be
        // freed here.
        dtFree(copy);
        return nullptr;
    }
    return mesh;
}

NavMeshHandle MakeDetourMesh(const Config& c, BuildScratch& b, const NavGeometry& g,
                             const NavMeshSurface& s) {
    rcPolyMesh& pm = *b.polys;
    // Detour's default filter skips polygons without flags, so ground left at 0 would be missing
    // from every query.
    for (int i = 0; i < pm.npolys; ++i)
        pm.flags[i] = pm.areas[i] == RC_WALKABLE_AREA ? NavMeshBaker::WalkFlag : 0;
    dtNavMeshCreateParams params{};
    params.verts = pm.verts;
    params.vertCount = pm.nverts;
    params.polys = pm.polys;
    params.polyAreas = pm.areas;
    params.polyFlags = pm.flags;
    params.polyCount = pm.npolys;
    params.nvp = pm.nvp;
    params.detailMeshes = b.detail->meshes;
    params.detailVerts = b.detail->verts;
    params.detailVertsCount = b.detail->nverts;
    params.detailTris = b.detail->tris;
    params.detailTriCount = b.detail->ntris;
    params.walkableHeight = c.height;
    params.walkableRadius = c.radius;
    params.walkableClimb = c.climb;
    rcVcopy(params.bmin, pm.bmin);
    rcVcopy(params.bmax, pm.bmax);
    params.cs = c.rc.cs;
    params.ch = c.rc.ch;
    // Lets box searches such as findNearestPoly walk a tree instead of testing each polygon.
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size)) return nullptr;
    // Comes before init, which links the polygons inside this block and makes the mesh its owner.
    NavMeshBaker::Keep(g, s, data, size);
    NavMeshHandle mesh(dtAllocNavMesh());
    if (!mesh || dtStatusFailed(mesh->init(data, size, DT_TILE_FREE_DATA))) {
        dtFree(data);
        return nullptr;
    }
    return mesh;
}
}  // namespace

void NavMeshDeleter::operator()(dtNavMesh* mesh) const {
    // Pairs with dtAllocNavMesh: the mesh comes from Detour's allocator, so a plain delete would
    // not match.
    dtFreeNavMesh(mesh);
}

NavMeshHandle NavMeshBaker::Bake(const NavGeometry& geometry, const NavMeshSurface& settings) {
    if (geometry.Empty()) return nullptr;
    if (const std::vector<unsigned char>* kept = Kept(geometry, settings))
        return MeshFromData(kept->data(), static_cast<int>(kept->size()));
    const Grid grid = PlanGrid(geometry, settings);
    if (!Bakeable(grid)) return nullptr;
    // False turns off Recast's own logging and timers; failures are reported by the Log calls
    // below.
    rcContext ctx(false);
    const Config config = MakeConfig(grid, settings);
    BuildScratch scratch;
    // The steps can all succeed and still leave no polygon, for example when erosion removes a
    // narrow strip of ground, so the count is checked as well.
    if (!BuildPolys(ctx, geometry, config.rc, scratch) || scratch.polys->npolys == 0) {
        Log::Warning("the navigation mesh has no walkable ground: opponents find no paths");
        return nullptr;
    }
    NavMeshHandle mesh = MakeDetourMesh(config, scratch, geometry, settings);
    if (!mesh) Log::Error("the navigation mesh could not be built from the baked polygons");
    return mesh;
}
