/*
 * Exposes a hat's public members as data fields; SkinManager reads IsSpecialHat to choose the
 * progress step.
 */
#include "game/progression/HatInfo.h"

#include "platform/Registry.h"

void HatInfo::Describe(TypeBuilder<HatInfo>& type) {
    type.Field("HatName", &HatInfo::HatName)
        .Field("Sprite_BG", &HatInfo::Sprite_BG)
        .Field("Sprite_FG", &HatInfo::Sprite_FG)
        .Field("Description", &HatInfo::Description)
        .Field("IsSpecialHat", &HatInfo::IsSpecialHat)
        .TakesNoSteps();
}

REGISTER_COMPONENT(HatInfo);
