// NavMeshBaker's plan, kept apart from Recast: the grid, the refusal and the meshes kept per
// geometry. The browser's bake (Recast in the page) uses them as the desktop's does, so both
// build the same mesh, each geometry once.
#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <string>
#include <vector>

#include "platform/Log.h"
#include "platform/Navigation.h"
#include "runtime/navigation/NavGeometry.h"
#include "runtime/navigation/NavMeshBaker.h"

namespace {
// A built mesh's data, with what it was built from.
struct CachedBake {
    std::vector<float> vertices;
    std::vector<int> triangles;
    std::vector<unsigned char> walkable;
    std::array<float, 6> settings{};
    std::vector<unsigned char> data;
};

// A few geometries: the tutorial's and the level's, and what tests build.
constexpr size_t CachedBakes = 8;
std::deque<CachedBake>& Cache() {
    static std::deque<CachedBake> cache;
    return cache;
}
int g_buildCount = 0;

std::array<float, 6> SettingsOf(const NavMeshSurface& s) {
    return {s.AgentRadius(),   s.AgentHeight(), s.AgentMaxClimb(),
            s.AgentMaxSlope(), s.CellSize(),    s.CellHeight()};
}
}  // namespace

const std::vector<unsigned char>* NavMeshBaker::Kept(const NavGeometry& g, const NavMeshSurface& s) {
    const std::array<float, 6> settings = SettingsOf(s);
    for (const CachedBake& bake : Cache())
        if (bake.settings == settings && bake.walkable == g.Walkable() && bake.triangles == g.Triangles() &&
            bake.vertices == g.Vertices())
            return &bake.data;
    return nullptr;
}

void NavMeshBaker::Keep(const NavGeometry& g, const NavMeshSurface& s, const unsigned char* data, int size) {
    ++g_buildCount;
    std::deque<CachedBake>& cache = Cache();
    if (cache.size() == CachedBakes) cache.pop_front();
    cache.push_back({g.Vertices(), g.Triangles(), g.Walkable(), SettingsOf(s), {data, data + size}});
}

int NavMeshBaker::BuildCount() {
    return g_buildCount;
}

NavMeshBaker::Grid NavMeshBaker::PlanGrid(const NavGeometry& g, const NavMeshSurface& s) {
    Grid grid;
    bool any = false;
    const std::vector<float>& v = g.Vertices();
    const std::vector<int>& tris = g.Triangles();
    for (int t = 0; t < g.TriangleCount(); ++t) {
        if (!g.Walkable()[static_cast<size_t>(t)]) continue;
        for (int k = 0; k < 3; ++k) {
            const float* p = &v[static_cast<size_t>(tris[static_cast<size_t>(t * 3 + k)]) * 3];
            for (int axis = 0; axis < 3; ++axis) {
                grid.min[axis] = any ? std::min(grid.min[axis], p[axis]) : p[axis];
                grid.max[axis] = any ? std::max(grid.max[axis], p[axis]) : p[axis];
            }
            any = true;
        }
    }
    if (!any) return grid;
    // Obstacles count up to an agent's height above the highest ground; higher, nobody walks.
    grid.max[1] += s.AgentHeight() + s.CellHeight();
    const double cells[2] = {std::ceil((static_cast<double>(grid.max[0]) - grid.min[0]) / s.CellSize()),
                             std::ceil((static_cast<double>(grid.max[2]) - grid.min[2]) / s.CellSize())};
    // Not-a-number sizes count as too large too.
    grid.width = cells[0] <= MaxGridCells ? static_cast<int>(cells[0]) : MaxGridCells + 1;
    grid.height = cells[1] <= MaxGridCells ? static_cast<int>(cells[1]) : MaxGridCells + 1;
    return grid;
}

bool NavMeshBaker::Bakeable(const Grid& grid) {
    if (grid.width <= 0 || grid.height <= 0) {
        Log::Warning("the navigation mesh has no walkable ground: opponents find no paths");
        return false;
    }
    if (grid.width > MaxGridCells || grid.height > MaxGridCells) {
        Log::Error("the walkable ground is too large to bake (more than " + std::to_string(MaxGridCells) +
                   " cells on a side): opponents find no paths");
        return false;
    }
    return true;
}
