// The browser's navigation mesh: baked and queried by the page's navigation bridge
// (web/navigation-bridge.js), which runs Recast and Detour's WebAssembly build with the
// desktop's tuning. The mesh lives on the bridge's side; this side keeps its handle.
#include "runtime/navigation/BakedNavMesh.h"

#include <emscripten.h>

#include <cmath>
#include <vector>

#include "platform/Log.h"
#include "platform/Navigation.h"
#include "runtime/navigation/NavGeometry.h"
#include "runtime/navigation/NavMeshBaker.h"

namespace {
// Positions in the float array handed to the bridge, which receives no names, so both sides must
// agree on this order. Count stays last because it gives the array's length. The X, Y and Z
// entries of each grid corner must stay adjacent, since Bake reaches them by adding the axis
// number.
enum class ConfigField {
    CellSize,
    CellHeight,
    Slope,
    WalkableHeight,
    WalkableClimb,
    WalkableRadius,
    MaxEdgeLength,
    MaxEdgeError,
    MinRegionArea,
    MergeRegionArea,
    VertsPerPoly,
    DetailSampleDist,
    DetailSampleMaxError,
    AgentHeight,
    AgentRadius,
    AgentClimb,
    WalkFlag,
    QueryNodes,
    GridMinX,
    GridMinY,
    GridMinZ,
    GridMaxX,
    GridMaxY,
    GridMaxZ,
    GridWidth,
    GridHeight,
    Count
};
// Matches the bridge's answer for a bake that ran but found nothing to walk on, kept apart from 0
// so that the log can tell the two cases.
constexpr int NoWalkableGround = -1;
}  // namespace

// 0: failed, -1: no walkable polygon, else the mesh's handle.
// clang-format off
EM_JS(int, BrNavigationBake,
      (const float* vertices, int vertexFloats, const int* triangles, const unsigned char* walkable,
       int triangleCount, const float* config, int configCount),
      {
          return globalThis.BrNavigation.bake(HEAPF32.slice(vertices >> 2, (vertices >> 2) + vertexFloats),
                                              HEAP32.slice(triangles >> 2, (triangles >> 2) + triangleCount * 3),
                                              HEAPU8.slice(walkable, walkable + triangleCount),
                                              Array.from(HEAPF32.subarray(config >> 2, (config >> 2) + configCount)));
      });
// A mesh from kept data (an earlier bake's export): its handle, 0 when the data does not load.
EM_JS(int, BrNavigationLoad, (const unsigned char* data, int size, int queryNodes), {
    return globalThis.BrNavigation.load(HEAPU8.slice(data, data + size), queryNodes);
});
// The mesh's export: its size, then its bytes into the runtime's buffer.
EM_JS(int, BrNavigationExportSize, (int handle), { return globalThis.BrNavigation.exportMesh(handle).length; });
// The caller must provide room for the whole export, so it asks for the size first; the bytes are
// written from the start of the buffer.
EM_JS(void, BrNavigationExportCopy, (int handle, unsigned char* out), {
    HEAPU8.set(globalThis.BrNavigation.exportMesh(handle), out);
});
EM_JS(void, BrNavigationDrop, (int handle), { globalThis.BrNavigation.drop(handle); });
// Pointers arrive as byte addresses, and shifting by 2 turns them into float indices: address 64
// becomes index 16, and the view covers 16 to 18. The views share the runtime's memory, so what
// the bridge writes to the last one lands in the caller's variable without a copy back.
EM_JS(int, BrNavigationSample, (int handle, const float* point, const float* extents, float* out), {
    return globalThis.BrNavigation.sample(handle, HEAPF32.subarray(point >> 2, (point >> 2) + 3),
                                          HEAPF32.subarray(extents >> 2, (extents >> 2) + 3),
                                          HEAPF32.subarray(out >> 2, (out >> 2) + 3)) ? 1 : 0;
});
// Corners are three floats each, so the view spans capacity * 3 floats. The bridge sets
// completeness on a small result object, which is then stored as a 32-bit integer.
EM_JS(int, BrNavigationPath,
      (int handle, const float* start, const float* end, const float* extents, int maxPolys, float* corners,
       int capacity, int* complete),
      {
          const result = {complete : false};
          const count = globalThis.BrNavigation.path(
              handle, HEAPF32.subarray(start >> 2, (start >> 2) + 3), HEAPF32.subarray(end >> 2, (end >> 2) + 3),
              HEAPF32.subarray(extents >> 2, (extents >> 2) + 3), maxPolys,
              HEAPF32.subarray(corners >> 2, (corners >> 2) + capacity * 3), capacity, result);
          HEAP32[complete >> 2] = result.complete ? 1 : 0;
          return count;
      });
// clang-format on

struct BakedNavMesh::State {
    // Owns the bridge's mesh: destroying the state drops the handle, so one handle must belong to
    // one state only.
    explicit State(int h) : handle(h) {}
    int handle;
    ~State() { BrNavigationDrop(handle); }
};

BakedNavMesh::BakedNavMesh(std::unique_ptr<State> state) : _state(std::move(state)) {}
// Defined here, where State is a complete type, as unique_ptr needs to delete it.
BakedNavMesh::~BakedNavMesh() = default;

// Tries the data kept from an earlier bake first, and otherwise plans the grid, fills the config
// array and has the bridge build the mesh. Null means there is no mesh to query.
std::unique_ptr<BakedNavMesh> BakedNavMesh::Bake(const NavGeometry& geometry, const NavMeshSurface& s) {
    if (geometry.Empty()) return nullptr;
    if (const std::vector<unsigned char>* kept = NavMeshBaker::Kept(geometry, s)) {
        const int loaded = BrNavigationLoad(kept->data(), static_cast<int>(kept->size()), QueryNodes);
        // Kept data that does not load is no failure: control falls through to a full bake.
        if (loaded > 0)
            return std::unique_ptr<BakedNavMesh>(new BakedNavMesh(std::make_unique<State>(loaded)));
    }
    const NavMeshBaker::Grid grid = NavMeshBaker::PlanGrid(geometry, s);
    // Bakeable has already logged the reason, so nothing more is said here.
    if (!NavMeshBaker::Bakeable(grid)) return nullptr;
    float config[static_cast<int>(ConfigField::Count)];
    const auto set = [&config](ConfigField field, float value) { config[static_cast<int>(field)] = value; };
    // Agent sizes become whole cells, rounded so the agent is never taken as smaller or a better
    // climber than it is. With cells of 0.25, a height of 1.8 is 7.2 cells and becomes 8, a radius
    // of 0.3 is 1.2 and becomes 2, and a climb of 0.4 is 1.6 and becomes 1. The region sizes are
    // sides, squared into areas: 2 gives 4 cells and 20 gives 400.
    const float cs = s.CellSize(), ch = s.CellHeight();
    set(ConfigField::CellSize, cs);
    set(ConfigField::CellHeight, ch);
    set(ConfigField::Slope, s.AgentMaxSlope());
    set(ConfigField::WalkableHeight, std::ceil(s.AgentHeight() / ch));
    set(ConfigField::WalkableClimb, std::floor(s.AgentMaxClimb() / ch));
    set(ConfigField::WalkableRadius, std::ceil(s.AgentRadius() / cs));
    set(ConfigField::MaxEdgeLength, static_cast<float>(static_cast<int>(NavMeshBaker::EdgeMaxLength / cs)));
    set(ConfigField::MaxEdgeError, NavMeshBaker::EdgeMaxError);
    set(ConfigField::MinRegionArea, NavMeshBaker::MinRegionSize * NavMeshBaker::MinRegionSize);
    set(ConfigField::MergeRegionArea, NavMeshBaker::MergeRegionSize * NavMeshBaker::MergeRegionSize);
    set(ConfigField::VertsPerPoly, NavMeshBaker::VertsPerPoly);
    set(ConfigField::DetailSampleDist, NavMeshBaker::DetailSampleDist * cs);
    set(ConfigField::DetailSampleMaxError, NavMeshBaker::DetailSampleMaxError * ch);
    set(ConfigField::AgentHeight, s.AgentHeight());
    set(ConfigField::AgentRadius, s.AgentRadius());
    set(ConfigField::AgentClimb, s.AgentMaxClimb());
    set(ConfigField::WalkFlag, NavMeshBaker::WalkFlag);
    set(ConfigField::QueryNodes, QueryNodes);
    for (int axis = 0; axis < 3; ++axis) {
        set(static_cast<ConfigField>(static_cast<int>(ConfigField::GridMinX) + axis), grid.min[axis]);
        set(static_cast<ConfigField>(static_cast<int>(ConfigField::GridMaxX) + axis), grid.max[axis]);
    }
    set(ConfigField::GridWidth, static_cast<float>(grid.width));
    set(ConfigField::GridHeight, static_cast<float>(grid.height));
    // The vertex count is in floats, not points, while the triangle count is in triangles; the
    // glue code multiplies the latter by 3 for the indices.
    const int handle = BrNavigationBake(
        geometry.Vertices().data(), static_cast<int>(geometry.Vertices().size()), geometry.Triangles().data(),
        geometry.Walkable().data(), geometry.TriangleCount(), config, static_cast<int>(ConfigField::Count));
    // Tested before the general failure below, which would also catch -1 and log the wrong reason.
    if (handle == NoWalkableGround) {
        Log::Warning("the navigation mesh has no walkable ground: opponents find no paths");
        return nullptr;
    }
    if (handle <= 0) {
        Log::Error("the navigation mesh could not be built from the baked polygons");
        return nullptr;
    }
    // The mesh is copied out of the bridge so that a later bake of the same geometry and settings
    // can load it instead of building it again. Only a successful build gets here, so failures are
    // neither kept nor counted.
    std::vector<unsigned char> data(static_cast<size_t>(BrNavigationExportSize(handle)));
    BrNavigationExportCopy(handle, data.data());
    NavMeshBaker::Keep(geometry, s, data.data(), static_cast<int>(data.size()));
    return std::unique_ptr<BakedNavMesh>(new BakedNavMesh(std::make_unique<State>(handle)));
}

bool BakedNavMesh::SamplePosition(Vec3 point, Vec3 extents, Vec3& onMesh) const {
    // Passing the address of x hands over all three coordinates, which relies on Vec3 holding x, y
    // and z as consecutive floats.
    return BrNavigationSample(_state->handle, &point.x, &extents.x, &onMesh.x) != 0;
}

int BakedNavMesh::CalculatePath(Vec3 start, Vec3 end, Vec3 extents, std::span<Vec3> corners,
                                bool& complete) const {
    // An int rather than the bool itself, because the bridge's side writes four bytes through this
    // pointer.
    int reached = 0;
    // The span must hold at least one corner, since its first element's address is taken; a
    // NavMeshPath is built with two or more.
    const int count = BrNavigationPath(_state->handle, &start.x, &end.x, &extents.x, MaxPathPolygons,
                                       &corners[0].x, static_cast<int>(corners.size()), &reached);
    complete = reached != 0;
    return count;
}
