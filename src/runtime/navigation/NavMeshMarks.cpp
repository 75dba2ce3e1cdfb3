/*
 * Registers the two components that mark ground and obstacles, describes the surface's agent and
 * cell settings with their ranges, and sizes and resets the buffer a path query fills.
 */
#include "platform/Navigation.h"
#include "platform/Registry.h"

REGISTER_COMPONENT(NavMeshSurface);
REGISTER_COMPONENT(NavMeshObstacle);

void NavMeshSurface::Describe(TypeBuilder<NavMeshSurface>& type) {
    type.TakesNoSteps()
        .Field("_agentRadius", &NavMeshSurface::_agentRadius)
        .Range(0.0, 100.0)
        .Field("_agentHeight", &NavMeshSurface::_agentHeight)
        .Range(0.01, 100.0)
        .Field("_agentMaxClimb", &NavMeshSurface::_agentMaxClimb)
        .Range(0.0, 100.0)
        .Field("_agentMaxSlope", &NavMeshSurface::_agentMaxSlope)
        .Range(0.0, 89.0)
        .Field("_cellSize", &NavMeshSurface::_cellSize)
        .Range(0.01, 10.0)
        .Field("_cellHeight", &NavMeshSurface::_cellHeight)
        .Range(0.01, 10.0);
}

void NavMeshObstacle::Describe(TypeBuilder<NavMeshObstacle>& type) {
    type.TakesNoSteps();
}

// A capacity below 2 becomes 2, so a negative one never turns into a huge size_t.
NavMeshPath::NavMeshPath(int capacity) : _corners(static_cast<size_t>(capacity < 2 ? 2 : capacity)) {}

// The corner buffer keeps its size for the next query.
void NavMeshPath::Clear() {
    _count = 0;
    _complete = false;
}
