#pragma once
#include "app/render/DrawList.h"

class Material;

// A hat standing on the origin of `model`, about 0.6 across and at most 0.7 tall. "_Kind" picks
// the hat (0 top hat, 1 crown, 2 party cone, 3 cap, 4 viking helmet, 5 cowboy hat, 6 chef's
// toque; other values wrap), "_Color" its main colour and "_Color2" its band or trim.
class HatLook {
public:
    static constexpr int KindCount = 7;
    static void Add(const Material& material, const Mat4& model, DrawList& out);
};
