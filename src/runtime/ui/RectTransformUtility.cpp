/*
 * Maps screen points onto UI rectangles. Both other functions go through
 * ScreenPointToLocalPointInRectangle, so they fail in the same cases, and `out` is written only on
 * success.
 */
#include "platform/RectTransformUtility.h"

#include <cmath>

#include "platform/Canvas.h"
#include "platform/RectTransform.h"
#include "platform/Transform.h"

namespace {
constexpr float Degenerate = 1e-6f;
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vec2 screenPoint,
                                                              Vec2& out) {
    const Canvas* canvas = rect.GetCanvas();
    if (!canvas || canvas->ScaleFactor() <= 0) return false;
    const Transform& t = rect.GetTransform();
    const Vec3 scale = t.LossyScale();
    // A rectangle flattened to zero width or height has no inverse transform, so no local point
    // exists.
    if (std::fabs(scale.x) < Degenerate || std::fabs(scale.y) < Degenerate) return false;
    // Under a canvas world space is the screen, seen straight along +z: follow that line from the
    // screen point to the rectangle's plane.
    const Vec3 normal = t.Rotation() * Vec3::Forward();
    // Seen edge-on, the plane is parallel to the line of sight, and the division below would blow
    // up.
    if (std::fabs(normal.z) < Degenerate) return false;
    const Vec3 from{screenPoint.x, screenPoint.y, 0.0f};
    // Distance along z to the plane: an unrotated rectangle at z = 5 has normal (0, 0, 1), which
    // gives 5.
    const float along = Vec3::Dot(t.Position() - from, normal) / normal.z;
    const Vec3 local = t.InverseTransformPoint(from + Vec3{0.0f, 0.0f, along});
    out = {local.x, local.y};
    return true;
}

bool RectTransformUtility::ScreenPointToCanvasPoint(Canvas& canvas, Vec2 screenPoint, Vec2& out) {
    return ScreenPointToLocalPointInRectangle(canvas.GetRectTransform(), screenPoint, out);
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rect, Vec2 screenPoint) {
    Vec2 local;
    return ScreenPointToLocalPointInRectangle(rect, screenPoint, local) && rect.GetRect().Contains(local);
}
