#pragma once
#include "app/render/DrawList.h"
#include "app/render/LookInput.h"

// The arena's floor, background and walls.
//
// Floor ("Floor", also the background's copy of it): a checker of "_Color" and "_Color2" with
// "_ScaleX" x "_ScaleY" tiles over the mesh (int or float; 0 or less draws one tile), darkened by
// "_Darken" (0..1).
// Wall ("Wall"): rounded shield panels of "_Color" framed in "_Color2", "_ShieldPatternSizeX"
// across and "_ShieldPatternSizeY" up; a flash of "_HitColor" around "_HitPosition" (the wall's
// local space) as strong as "_HitTime" / 500; see-through as "_Opacity" says (1 = solid).
class ArenaLook {
public:
    static constexpr float FullHitTime = 500.0f;
    static void AddFloor(const LookInput& in, DrawList& out);
    static void AddWall(const LookInput& in, DrawList& out);
};
