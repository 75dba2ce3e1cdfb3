#pragma once
#include <vector>

#include "platform/PointerEventData.h"

class Canvas;

// The hit test of the UI: which raycast targets lie under a screen point.
class UiRaycaster {
public:
    // `canvases` in drawing order; the hits come topmost first.
    static void RaycastAll(const std::vector<Canvas*>& canvases, Vec2 screenPoint,
                           std::vector<RaycastResult>& out);
};
