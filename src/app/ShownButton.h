#pragma once
#include <optional>
#include <vector>

#include "platform/EventSystem.h"
#include "platform/Math.h"

class Button;

// The button a screen shows for Enter, Space and the gamepad's A: an active, interactable button
// whose centre is on the screen and not covered by anything else; of several, the one drawn on
// top (highest canvas order, then the latest).
class ShownButton {
public:
    Button* Find(int width, int height);
    // Where a tap presses the shown button (its centre); none when no screen shows one.
    std::optional<Vec2> TapPoint(int width, int height);

private:
    std::vector<RaycastResult> _hits;
};
