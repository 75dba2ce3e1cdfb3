// The game's entry to the UI hit test.
#include "platform/EventSystem.h"
#include "runtime/ui/UiRaycaster.h"
#include "runtime/ui/UiSystem.h"

// The canvases are collected anew for each call and handed on in drawing order, so the raycaster
// sees the current set.
void EventSystem::RaycastAll(Vec2 screenPoint, std::vector<RaycastResult>& out) {
    std::vector<Canvas*> canvases;
    UiSystem::Current().CanvasesInDrawingOrder(canvases);
    UiRaycaster::RaycastAll(canvases, screenPoint, out);
}

void EventSystem::RaycastAll(const PointerEventData& data, std::vector<RaycastResult>& out) {
    RaycastAll(data.position, out);
}
