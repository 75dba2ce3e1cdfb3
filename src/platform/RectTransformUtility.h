#pragma once
#include "platform/Math.h"

class Canvas;
class RectTransform;

// Conversions between screen pixels and UI rectangles.
namespace RectTransformUtility {
// The point of the rectangle's plane under a screen point, in the rectangle's own space (its
// pivot at the origin). Fails, leaving `out` as it was, when the rectangle is under no canvas,
// has no area on the screen (zero scale, or a screen with no area) or is turned edge-on.
bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vec2 screenPoint, Vec2& out);
// The same for the canvas's own rectangle: a point in canvas units from the canvas centre.
bool ScreenPointToCanvasPoint(Canvas& canvas, Vec2 screenPoint, Vec2& out);
// Whether the screen point lies on the rectangle.
bool RectangleContainsScreenPoint(const RectTransform& rect, Vec2 screenPoint);
}  // namespace RectTransformUtility
