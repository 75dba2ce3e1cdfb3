#pragma once
#include "app/render/DrawList.h"
#include "app/render/LookInput.h"

// Food, about 1 across around its object, turning slowly. "_Kind" picks the dish (0 apple,
// 1 donut, 2 cupcake, 3 candy, 4 burger; other values wrap), "_Color" recolours its main part,
// and "_Super" 1 (or the shader "SuperFood") makes it super food: bigger, golden-haloed, crowned
// with a star and bobbing higher.
class FoodLook {
public:
    static constexpr int KindCount = 5;
    static void Add(const LookInput& in, bool super, DrawList& out);
};
