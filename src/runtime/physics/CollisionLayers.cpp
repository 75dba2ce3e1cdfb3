/*
 * Registers a component's list of ignored layer pairs with the current physics world while the
 * component is active. Creation, destruction and activity changes all go through one toggle, whose
 * applied flag keeps the list from being added or removed twice.
 */
#include "platform/Physics.h"
#include "platform/Registry.h"
#include "runtime/physics/PhysicsWorld.h"

REGISTER_COMPONENT(CollisionLayers);

bool FieldCodec<LayerPair>::Load(LayerPair& out, const DataNode& n, LoadContext& ctx, const FieldInfo&) {
    const auto isName = [](const DataNode& item) { return item.IsScalar() && !item.scalar.empty(); };
    if (!n.IsList() || n.items.size() != 2 || !isName(n.items[0]) || !isName(n.items[1])) {
        ctx.Error(n, "expected a pair of layer names [A, B], got " + n.Describe());
        return false;
    }
    out = {n.items[0].scalar, n.items[1].scalar};
    return true;
}

void CollisionLayers::Describe(TypeBuilder<CollisionLayers>& type) {
    type.TakesNoSteps();
    type.Field("ignoredPairs", &CollisionLayers::_ignoredPairs);
}

// The layer table holds a plain pointer to this component, so it has to be withdrawn before the
// memory goes.
CollisionLayers::~CollisionLayers() {
    OnActiveInHierarchyChanged(false);
}

// The world reads the pairs only while rebuilding its masks, so an applied list is withdrawn and
// added again around the change.
void CollisionLayers::SetIgnoredPairs(std::vector<LayerPair> pairs) {
    const bool applied = _applied;
    if (applied) OnActiveInHierarchyChanged(false);
    _ignoredPairs = std::move(pairs);
    if (applied) OnActiveInHierarchyChanged(true);
}

void CollisionLayers::OnCreate() {
    OnActiveInHierarchyChanged(true);
}

void CollisionLayers::OnDestroy() {
    OnActiveInHierarchyChanged(false);
}

void CollisionLayers::OnActiveInHierarchyChanged(bool active) {
    PhysicsWorld* world = PhysicsWorld::Current();
    if (!world || active == _applied) return;
    _applied = active;
    if (active) {
        world->AddLayerTable(*this);
    } else {
        world->RemoveLayerTable(*this);
    }
}
