#include "runtime/navigation/NavigationSystem.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <array>
#include <stdexcept>
#include <vector>

#include "platform/Navigation.h"
#include "platform/Physics.h"
#include "platform/Scenes.h"
#include "platform/World.h"
#include "runtime/Host.h"
#include "runtime/navigation/NavGeometry.h"

REGISTER_RUNTIME_SYSTEM(NavigationSystem, 50);

static_assert(sizeof(Vec3) == 3 * sizeof(float), "corners are written as Detour's float triples");

namespace {
constexpr int kQueryNodes = 2048;

const float* Floats(const Vec3& v) {
    return &v.x;
}

// Marks of live, active objects; the first surface's data sizes the agent.
const NavMeshSurface* GatherMarks(NavGeometry& geometry) {
    const NavMeshSurface* settings = nullptr;
    std::vector<Collider*> colliders;
    for (Component* c : Lookup::AllComponents()) {
        const bool surface = dynamic_cast<NavMeshSurface*>(c) != nullptr;
        if (!surface && !dynamic_cast<NavMeshObstacle*>(c)) continue;
        if (c->IsDestroyed() || !c->GetSceneObject().ActiveInHierarchy()) continue;
        if (surface && !settings) settings = static_cast<NavMeshSurface*>(c);
        colliders.clear();
        c->GetSceneObject().GetComponentsInChildren(colliders);
        for (const Collider* collider : colliders) geometry.AddCollider(*collider, surface);
    }
    return settings;
}

bool HasSurface(const Scene& scene) {
    for (const SceneObject* root : scene.RootObjects())
        if (root->GetComponentInChildren<NavMeshSurface>(true)) return true;
    return false;
}
}  // namespace

struct NavigationSystem::Query {
    dtNavMeshQuery* query = dtAllocNavMeshQuery();
    dtQueryFilter filter;  // every area, every flag
    std::array<dtPolyRef, MaxPathPolygons> polys{};
    ~Query() { dtFreeNavMeshQuery(query); }
};

NavigationSystem::NavigationSystem() {
    SceneList& scenes = Host::Current().Scenes();
    _loadedSubscription = scenes.SceneLoaded.Subscribe([this](Scene* s, SceneLoadMode) { OnSceneLoaded(s); });
    _unloadedSubscription = scenes.SceneUnloaded.Subscribe([this](Scene*) { OnSceneUnloaded(); });
}

NavigationSystem::~NavigationSystem() {
    if (!Host::HasCurrent()) return;
    SceneList& scenes = Host::Current().Scenes();
    scenes.SceneLoaded.Unsubscribe(_loadedSubscription);
    scenes.SceneUnloaded.Unsubscribe(_unloadedSubscription);
}

NavigationSystem& NavigationSystem::Current() {
    NavigationSystem* system = Host::Current().System<NavigationSystem>();
    if (!system) throw std::logic_error("the host runs no navigation system");
    return *system;
}

void NavigationSystem::OnSceneLoaded(Scene* scene) {
    if (scene && HasSurface(*scene)) Bake();
}

void NavigationSystem::OnSceneUnloaded() {
    if (HasMesh()) Bake();
}

void NavigationSystem::Drop() {
    _query.reset();
    _mesh.reset();
}

void NavigationSystem::Bake() {
    Drop();
    NavGeometry geometry;
    const NavMeshSurface* settings = GatherMarks(geometry);
    if (!settings) return;
    _mesh = NavMeshBaker::Bake(geometry, *settings);
    if (!_mesh) return;
    _query = std::make_unique<Query>();
    if (dtStatusFailed(_query->query->init(_mesh.get(), kQueryNodes))) {
        Drop();
        return;
    }
    const float sideways = std::max(MinSidewaysSearch, SidewaysSearchRadii * settings->AgentRadius());
    _searchExtents = {sideways, VerticalSearch, sideways};
}

bool NavigationSystem::SamplePosition(Vec3 point, Vec3& onMesh) const {
    if (!_query) return false;
    dtPolyRef ref = 0;
    const dtStatus status = _query->query->findNearestPoly(Floats(point), Floats(_searchExtents),
                                                           &_query->filter, &ref, &onMesh.x);
    return dtStatusSucceed(status) && ref != 0;
}

bool NavigationSystem::CalculatePath(Vec3 start, Vec3 end, NavMeshPath& path) {
    path.Clear();
    if (!_query) return false;
    dtNavMeshQuery& q = *_query->query;
    const float* extents = Floats(_searchExtents);
    dtPolyRef startRef = 0, endRef = 0;
    Vec3 from, to;
    if (dtStatusFailed(q.findNearestPoly(Floats(start), extents, &_query->filter, &startRef, &from.x)) ||
        dtStatusFailed(q.findNearestPoly(Floats(end), extents, &_query->filter, &endRef, &to.x)) ||
        !startRef || !endRef)
        return false;
    int polyCount = 0;
    const dtStatus found = q.findPath(startRef, endRef, &from.x, &to.x, &_query->filter, _query->polys.data(),
                                      &polyCount, MaxPathPolygons);
    if (dtStatusFailed(found) || polyCount == 0) return false;
    // A partial path heads for the nearest point of the last polygon it reached.
    const dtPolyRef last = _query->polys[static_cast<size_t>(polyCount - 1)];
    path._complete = last == endRef;
    if (!path._complete) q.closestPointOnPoly(last, &to.x, &to.x, nullptr);
    int cornerCount = 0;
    const dtStatus straight =
        q.findStraightPath(&from.x, &to.x, _query->polys.data(), polyCount, &path._corners[0].x, nullptr,
                           nullptr, &cornerCount, path.Capacity());
    if (dtStatusFailed(straight) || cornerCount == 0) return false;
    path._count = cornerCount;
    return true;
}

// ---- the game's view -----------------------------------------------------------------------------

bool NavMesh::HasMesh() {
    return NavigationSystem::Current().HasMesh();
}
bool NavMesh::CalculatePath(Vec3 start, Vec3 end, NavMeshPath& path) {
    return NavigationSystem::Current().CalculatePath(start, end, path);
}
bool NavMesh::SamplePosition(Vec3 point, Vec3& onMesh) {
    return NavigationSystem::Current().SamplePosition(point, onMesh);
}
void NavMesh::Bake() {
    NavigationSystem::Current().Bake();
}
