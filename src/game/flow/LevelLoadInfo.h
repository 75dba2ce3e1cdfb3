#pragma once
#include "game/flow/LevelRecord.h"
#include "platform/RegistryFwd.h"

// One designed level's record, set on a scene object of the main scene.
class LevelLoadInfo final : public Component, public LevelRecord {
public:
    static void Describe(TypeBuilder<LevelLoadInfo>& type);

    const LevelRecord& Record() const { return *this; }
};
