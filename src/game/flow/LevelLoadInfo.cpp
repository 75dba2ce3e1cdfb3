/*
 * Registers a level's two material indices and its difficulty as named fields on a component that
 * takes no steps.
 */
#include "game/flow/LevelLoadInfo.h"

#include "platform/Registry.h"

void LevelLoadInfo::Describe(TypeBuilder<LevelLoadInfo>& type) {
    type.Field("GroundMaterialIndex", &LevelLoadInfo::GroundMaterialIndex)
        .Field("WallsMaterialIndex", &LevelLoadInfo::WallsMaterialIndex)
        .Field("LevelDifficulty", &LevelLoadInfo::LevelDifficulty)
        .TakesNoSteps();
}

REGISTER_COMPONENT(LevelLoadInfo);
