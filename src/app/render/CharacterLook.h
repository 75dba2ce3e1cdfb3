#pragma once
#include "app/render/CharacterPose.h"
#include "app/render/DrawList.h"
#include "app/render/LookInput.h"

class SceneObject;

// A character: a round body that fills the capsule it stands in (its object sits at the centre of
// a capsule 2 tall: the feet touch local y = -1, the body is 1.4 across), scaled with the object,
// facing local +z, with a belly that swells with blend shape 0 (weight 100 = a full belly, up to
// 150), eyes, cheeks, arms and feet, posed from its animation state. Its colour is the material's
// "_Color" (without one: the player's blue for a character tagged "Player", else one of a set of
// bright colours) times "_Tint", then shifted by "_R" (a turn of the hue), "_G" (lighter) and
// "_B" (darker), so copies of one template can look apart.
class CharacterLook {
public:
    static void Add(const LookInput& in, float bellyWeight, const CharacterPose& pose, DrawList& out);
    // The world placement of something worn on the figure (a hat), given its placement `worn` in
    // the renderer object's space as the data puts it: it rides on the pose's bob, squash, lean
    // and roll as the figure drawn by Add does.
    static Mat4 Worn(const LookInput& in, const CharacterPose& pose, const Mat4& worn);
    static Rgba BodyColor(const Material& material, Rgba fallback);
    static Rgba DefaultColor(const SceneObject& object);
};
