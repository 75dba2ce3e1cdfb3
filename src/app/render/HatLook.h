#pragma once
#include "app/render/DrawList.h"
#include "app/render/LookInput.h"

// A hat standing on its object's origin, about 0.6 across. "_Kind" picks the hat (0 top hat,
// 1 crown, 2 party cone, 3 cap, 4 viking helmet, 5 cowboy hat; other values wrap), "_Color" its
// main colour and "_Color2" its band or trim.
class HatLook {
public:
    static constexpr int KindCount = 6;
    static void Add(const LookInput& in, DrawList& out);
};
