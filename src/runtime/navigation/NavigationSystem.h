#pragma once
#include <memory>

#include "platform/Event.h"
#include "platform/Math.h"
#include "runtime/core/RuntimeSystem.h"
#include "runtime/navigation/BakedNavMesh.h"

class NavMeshPath;
class Scene;

// Holds the baked mesh and answers path queries. Bakes when a scene with walkable marks loads
// (the scene's creation steps have run; its first-frame steps have not) and drops or rebakes the
// mesh when a scene unloads.
class NavigationSystem final : public RuntimeSystem {
public:
    static constexpr int MaxPathPolygons = BakedNavMesh::MaxPathPolygons;
    // How far below and above a point the query looks for the floor: the centre of the largest
    // character stands well within it.
    static constexpr float VerticalSearch = 20.0f;
    // How far sideways, in agent radii, the query looks for the mesh: a character pushed into the
    // eroded border (or a little into a wall) still finds the ground beside it.
    static constexpr float SidewaysSearchRadii = 4.0f;
    static constexpr float MinSidewaysSearch = 2.0f;

    NavigationSystem();
    ~NavigationSystem() override;

    static NavigationSystem& Current();

    void Bake();
    bool HasMesh() const { return _mesh != nullptr; }
    bool CalculatePath(Vec3 start, Vec3 end, NavMeshPath& path);
    bool SamplePosition(Vec3 point, Vec3& onMesh) const;

private:
    void OnSceneLoaded(Scene* scene);
    void OnSceneUnloaded();
    void Drop();

    std::unique_ptr<BakedNavMesh> _mesh;
    Vec3 _searchExtents;
    SubscriptionId _loadedSubscription;
    SubscriptionId _unloadedSubscription;
};
