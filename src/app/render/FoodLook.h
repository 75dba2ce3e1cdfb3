#pragma once
#include "app/render/DrawList.h"
#include "app/render/LookInput.h"

// Food, about 1 across around its object, turning slowly. "_Kind" picks the dish (0 apple,
// 1 donut, 2 cake, 3 candy, 4 burger, 5 cookie, 6 ice cream; other values wrap); without it the
// material's name does ("FoodDonut" is a donut). "_Color" recolours its main part; "_Super" or
// "_Special" above 0 (or the shader "SuperFood") makes it super food: bigger, golden-haloed,
// crowned with a star and bobbing higher.
class FoodLook {
public:
    static constexpr int KindCount = 7;
    static void Add(const LookInput& in, bool super, DrawList& out);
    static bool IsSuper(const Material& material);
};
