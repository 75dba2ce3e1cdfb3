/*
 * Keeps one navigation mesh and answers path and position queries from it. Loading a scene with a
 * surface, or unloading one while a mesh exists, starts a bake. The bake gathers the colliders
 * under active marks into one geometry, then sets the mesh and the search box that queries use.
 * Until a bake succeeds, queries answer false. The static functions at the end pass the game's
 * calls to the current host's system.
 */
#include "runtime/navigation/NavigationSystem.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "platform/Navigation.h"
#include "platform/Physics.h"
#include "platform/Scenes.h"
#include "platform/World.h"
#include "runtime/core/Host.h"
#include "runtime/core/RuntimeAccess.h"
#include "runtime/navigation/NavGeometry.h"

REGISTER_RUNTIME_SYSTEM(NavigationSystem, 50);

namespace {
// Marks of live, active objects; the first surface's data sizes the agent.
const NavMeshSurface* GatherMarks(NavGeometry& geometry) {
    const NavMeshSurface* settings = nullptr;
    std::vector<Collider*> colliders;
    for (Component* c : Lookup::AllComponents()) {
        const bool surface = dynamic_cast<NavMeshSurface*>(c) != nullptr;
        if (!surface && !dynamic_cast<NavMeshObstacle*>(c)) continue;
        if (c->IsDestroyed() || !c->GetSceneObject().ActiveInHierarchy()) continue;
        // Later surfaces still add their ground, but their agent and cell settings are ignored.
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

NavigationSystem::NavigationSystem() {
    SceneList& scenes = Host::Current().Scenes();
    _loadedSubscription = scenes.SceneLoaded.Subscribe([this](Scene* s, SceneLoadMode) { OnSceneLoaded(s); });
    _unloadedSubscription = scenes.SceneUnloaded.Subscribe([this](Scene*) { OnSceneUnloaded(); });
}

NavigationSystem::~NavigationSystem() {
    // The host may already be gone at shutdown, and its scene list with it.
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

// The rebake gathers whatever marks remain; if no surface is left, the mesh stays dropped.
void NavigationSystem::OnSceneUnloaded() {
    if (HasMesh()) Bake();
}

void NavigationSystem::Drop() {
    _mesh.reset();
}

void NavigationSystem::Bake() {
    // Dropped first, so each early return below leaves no mesh rather than one that no longer
    // matches the ground.
    Drop();
    NavGeometry geometry;
    const NavMeshSurface* settings = GatherMarks(geometry);
    if (!settings) return;
    _mesh = BakedNavMesh::Bake(geometry, *settings);
    if (!_mesh) return;
    // A radius of 0.25 gives 4 * 0.25 = 1, raised to the minimum of 2; a radius of 1 gives 4.
    const float sideways = std::max(MinSidewaysSearch, SidewaysSearchRadii * settings->AgentRadius());
    _searchExtents = {sideways, VerticalSearch, sideways};
}

bool NavigationSystem::SamplePosition(Vec3 point, Vec3& onMesh) const {
    return _mesh && _mesh->SamplePosition(point, _searchExtents, onMesh);
}

bool NavigationSystem::CalculatePath(Vec3 start, Vec3 end, NavMeshPath& path) {
    // Cleared before the mesh check, so a failed query never leaves the previous path's corners to
    // be followed.
    path.Clear();
    if (!_mesh) return false;
    // The mesh writes straight into the path's own corner buffer and completeness flag, and its
    // answer becomes the corner count.
    RuntimeAccess::CountOf(path) = _mesh->CalculatePath(
        start, end, _searchExtents, RuntimeAccess::CornersOf(path), RuntimeAccess::Complete(path));
    return RuntimeAccess::CountOf(path) > 0;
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
