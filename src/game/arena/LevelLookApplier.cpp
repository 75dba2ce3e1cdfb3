/*
 * Hands one level look's materials to the arena's renderers on the first frame, then flags the top
 * wall's WallImpact. Both have to happen before that component's own first frame, where it picks
 * up its material and reads the flag.
 */
#include "game/arena/LevelLookApplier.h"

#include "game/arena/LevelLook.h"
#include "game/arena/WallImpact.h"
#include "platform/Registry.h"

void LevelLookApplier::Describe(TypeBuilder<LevelLookApplier>& type) {
    type.Field("levelLook", &LevelLookApplier::levelLook)
        .Required()
        .Field("ground", &LevelLookApplier::ground)
        .Field("topWall", &LevelLookApplier::topWall)
        .Field("leftWall", &LevelLookApplier::leftWall)
        .Field("rightWall", &LevelLookApplier::rightWall)
        .Field("bottomWall", &LevelLookApplier::bottomWall)
        .Field("background", &LevelLookApplier::background)
        .ExecutionOrder(ExecutionOrderBeforeWalls);
}

namespace {
// An unset renderer is skipped, so a scene may leave some of them out.
void Put(const Ref<Renderer>& renderer, const MaterialPtr& material) {
    if (Renderer* r = renderer.Get()) r->SetSharedMaterial(material);
}
}  // namespace

void LevelLookApplier::OnFirstFrame() {
    ApplyLevelLook();
    // The flag is called bottomWall but is set on the top wall; it selects the lowered opacity.
    if (const Renderer* top = topWall.Get())
        if (WallImpact* impact = top->GetComponent<WallImpact>()) impact->bottomWall = true;
}

void LevelLookApplier::ApplyLevelLook() {
    if (!levelLook) return;
    Put(ground, levelLook->ground);
    Put(topWall, levelLook->walls);
    Put(leftWall, levelLook->walls);
    Put(rightWall, levelLook->walls);
    Put(bottomWall, levelLook->walls);
    Put(background, levelLook->background);
}

REGISTER_COMPONENT(LevelLookApplier);
