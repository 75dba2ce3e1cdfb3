/*
 * Collects the graphics under a screen point. Each canvas's subtree is walked in drawing order,
 * IsHitBy tests every graphic met, and the final reversal puts the last drawn first.
 */
#include "runtime/ui/UiRaycaster.h"

#include <algorithm>

#include "platform/Canvas.h"
#include "platform/Graphic.h"
#include "platform/RectTransform.h"
#include "platform/RectTransformUtility.h"
#include "platform/SceneObject.h"

namespace {

bool IsHitBy(const Graphic& graphic, Vec2 screenPoint) {
    if (!graphic.RaycastTarget() || !graphic.IsActiveAndCreated()) return false;
    const RectTransform* rect = graphic.GetRectTransform();
    return rect && RectTransformUtility::RectangleContainsScreenPoint(*rect, screenPoint);
}

}  // namespace

void UiRaycaster::RaycastAll(const std::vector<Canvas*>& canvases, Vec2 screenPoint,
                             std::vector<RaycastResult>& out) {
    out.clear();
    int depth = 0;
    std::vector<Graphic*> graphics;
    for (Canvas* canvas : canvases) {
        // Drawing order: parents before children, siblings in order; inactive subtrees are skipped.
        canvas->GetSceneObject().VisitSubtree(false, [&](const SceneObject& object) {
            graphics.clear();
            object.GetComponents(graphics);
            for (Graphic* graphic : graphics) {
                if (IsHitBy(*graphic, screenPoint))
                    out.push_back({&const_cast<SceneObject&>(object), graphic, screenPoint,
                                   canvas->SortingOrder(), depth});
                // Missed graphics count too, and the count runs on across canvases, so depth is a
                // place in the whole drawing order: if the second of three graphics is missed, the
                // hits get depths 0 and 2.
                ++depth;
            }
            return true;
        });
    }
    std::reverse(out.begin(), out.end());
}
