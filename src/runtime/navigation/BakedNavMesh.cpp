/*
 * Answers nearest-point and path queries on one baked mesh through Detour. Bake gets the mesh from
 * NavMeshBaker and binds a query object to it; an instance exists only when both succeeded.
 * CalculatePath then works in three steps: snap both ends to polygons, find the chain of polygons
 * between them, and pull that chain tight into corners.
 */
#include "runtime/navigation/BakedNavMesh.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <array>

#include "runtime/navigation/NavMeshBaker.h"

static_assert(sizeof(Vec3) == 3 * sizeof(float), "corners are written as Detour's float triples");

namespace {
const float* Floats(const Vec3& v) {
    return &v.x;
}
}  // namespace

struct BakedNavMesh::State {
    NavMeshHandle mesh;
    dtNavMeshQuery* query = dtAllocNavMeshQuery();
    dtQueryFilter filter;  // every area, every flag
    // Scratch for CalculatePath, mutable because that method is const; each search overwrites it.
    mutable std::array<dtPolyRef, MaxPathPolygons> polys{};
    // The body runs before the members are destroyed, so the query goes before the mesh it points
    // into.
    ~State() { dtFreeNavMeshQuery(query); }
};

BakedNavMesh::BakedNavMesh(std::unique_ptr<State> state) : _state(std::move(state)) {}
BakedNavMesh::~BakedNavMesh() = default;

std::unique_ptr<BakedNavMesh> BakedNavMesh::Bake(const NavGeometry& geometry,
                                                 const NavMeshSurface& settings) {
    auto state = std::make_unique<State>();
    state->mesh = NavMeshBaker::Bake(geometry, settings);
    if (!state->mesh || dtStatusFailed(state->query->init(state->mesh.get(), QueryNodes))) return nullptr;
    return std::unique_ptr<BakedNavMesh>(new BakedNavMesh(std::move(state)));
}

bool BakedNavMesh::SamplePosition(Vec3 point, Vec3 extents, Vec3& onMesh) const {
    dtPolyRef ref = 0;
    const dtStatus status =
        _state->query->findNearestPoly(Floats(point), Floats(extents), &_state->filter, &ref, &onMesh.x);
    // Detour also reports success when the search box holds no polygon, and leaves the reference
    // at 0.
    return dtStatusSucceed(status) && ref != 0;
}

int BakedNavMesh::CalculatePath(Vec3 start, Vec3 end, Vec3 extents, std::span<Vec3> corners,
                                bool& complete) const {
    dtNavMeshQuery& q = *_state->query;
    const dtQueryFilter& filter = _state->filter;
    dtPolyRef startRef = 0, endRef = 0;
    Vec3 from, to;
    if (dtStatusFailed(q.findNearestPoly(Floats(start), Floats(extents), &filter, &startRef, &from.x)) ||
        dtStatusFailed(q.findNearestPoly(Floats(end), Floats(extents), &filter, &endRef, &to.x)) ||
        !startRef || !endRef)
        return 0;
    int polyCount = 0;
    const dtStatus found = q.findPath(startRef, endRef, &from.x, &to.x, &filter, _state->polys.data(),
                                      &polyCount, MaxPathPolygons);
    if (dtStatusFailed(found) || polyCount == 0) return 0;
    // A partial path heads for the nearest point of the last polygon it reached.
    const dtPolyRef last = _state->polys[static_cast<size_t>(polyCount - 1)];
    // The returns above leave `complete` as the caller had it, so read it only with a nonzero
    // count. If the goal lies on an island cut off from the start, the last polygon is not endRef
    // and this is false.
    complete = last == endRef;
    if (!complete) q.closestPointOnPoly(last, &to.x, &to.x, nullptr);
    int cornerCount = 0;
    // `corners` must not be empty, since its first element is addressed here.
    const dtStatus straight =
        q.findStraightPath(&from.x, &to.x, _state->polys.data(), polyCount, &corners[0].x, nullptr, nullptr,
                           &cornerCount, static_cast<int>(corners.size()));
    if (dtStatusFailed(straight)) return 0;
    return cornerCount;
}
