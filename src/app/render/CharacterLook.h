#pragma once
#include "app/render/CharacterPose.h"
#include "app/render/DrawList.h"
#include "app/render/LookInput.h"

// A character: a round body of diameter 1 around its object's origin (scaled with the object),
// facing local +z, with a belly that swells with blend shape 0 (weight 100 = a full belly, up to
// 150), eyes, cheeks, arms and feet, posed from its animation state. Its colour is the material's
// "_Color" times "_Tint", then shifted by "_R" (a turn of the hue), "_G" (lighter) and "_B"
// (darker), so copies of one template can look apart.
class CharacterLook {
public:
    static void Add(const LookInput& in, float bellyWeight, const CharacterPose& pose, DrawList& out);
    static Rgba BodyColor(const Material& material);
};
