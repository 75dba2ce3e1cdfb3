#pragma once
#include <vector>

#include "platform/PointerEventData.h"
#include "platform/PointerHandlers.h"

// The UI's hit test and pointer routing. Each frame, in the input phase before the physics steps,
// the runtime turns every touch's down, move and up into pointer events on UI elements (see
// platform/PointerHandlers.h).
namespace EventSystem {
// A finger that has moved this far (pixels) from where it went down starts a drag, unless its
// drag threshold was switched off.
constexpr float DragThreshold = 10.0f;

// The raycast targets under a screen point, topmost first: canvases by sorting order, and within
// a canvas later siblings over earlier ones and children over their parents. Inactive objects and
// graphics that are not raycast targets are left out. `out` is cleared first.
void RaycastAll(Vec2 screenPoint, std::vector<RaycastResult>& out);
void RaycastAll(const PointerEventData& data, std::vector<RaycastResult>& out);
}  // namespace EventSystem
