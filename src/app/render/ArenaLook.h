#pragma once
#include "app/render/DrawList.h"
#include "app/render/LookInput.h"

// The arena's floor, background and walls.
//
// Floor ("Floor", also the background's copy of it): tiles of a 4 x 4 checker of "_Color" and
// "_LineColor" (or "_Color2"), "_ScaleX" x "_ScaleY" tiles over the mesh (int or float), or where
// those are below 1 one tile per "_Tiling" metres; darkened by "_Darken" (0..1).
// Wall ("Wall"): rounded shield panels of "_Color" framed in "_StripeColor" (or "_Color2"),
// "_ShieldPatternSizeX" along and "_ShieldPatternSizeY" up (or one per "_Tiling" metres); a flash
// of "_HitColor" around "_HitPosition" (the wall's local space) as strong as "_HitTime" / 500;
// see-through as "_Opacity" says (1 = solid).
class ArenaLook {
public:
    static constexpr float FullHitTime = 500.0f;
    static void AddFloor(const LookInput& in, DrawList& out);
    static void AddWall(const LookInput& in, DrawList& out);
};
