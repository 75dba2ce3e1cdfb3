/*
 * Appends one frame's draw items to a vector; a reference returned by Add may dangle once a later
 * Add grows it.
 */
#include "app/render/DrawList.h"

void DrawList::Clear() {
    _items.clear();
    _floorY = 0.0f;
    // Lets the next frame's first floor set the height even when it lies below 0.
    _hasFloor = false;
}

DrawItem& DrawList::Add(MeshKind mesh, const Mat4& model, Rgba color, SurfaceStyle style) {
    DrawItem& item = _items.emplace_back();
    item.mesh = mesh;
    item.model = model;
    item.color = color;
    item.style = style;
    return item;
}
