#pragma once
#include <vector>

#include "platform/EventSystem.h"
#include "platform/Math.h"

// Where the keyboard's and the gamepad's virtual finger goes down: a point of the joystick area
// that nothing else catches (the UI hit test's topmost target there is the area itself), as near
// the screen's centre as can be, and far enough from the edges for the finger to lean out.
class FingerSpot {
public:
    // False when no point of the screen reaches the joystick area (a result screen covers it,
    // or the scene has no joystick area): then the finger stays up.
    bool Find(int width, int height, float reach, Vec2& out);

    // Whether the topmost UI target at the point is the joystick area.
    bool IsFree(Vec2 screenPoint);

private:
    std::vector<RaycastResult> _hits;
};
