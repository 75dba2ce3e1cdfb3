#pragma once
#include <vector>

#include "app/render/Mat4.h"
#include "app/render/MeshLibrary.h"
#include "platform/Math.h"

// How a piece of the world is shaded (the world shader's branches).
enum class SurfaceStyle { Lit, Floor, Wall, Unlit, Glow, Shadow };

// One mesh to draw, as the looks compose it from the renderers' materials.
struct DrawItem {
    MeshKind mesh = MeshKind::Sphere;
    Mat4 model;
    Rgba color = Rgba::White();
    Rgba color2 = Rgba::White();
    Rgba color3 = Rgba::White();  // wall: the hit flash
    SurfaceStyle style = SurfaceStyle::Lit;
    // Floor: tiles x, tiles y, darken. Wall: pattern x, pattern y, hit strength 0..1.
    Vec4 params;
    // Wall: the hit point in world space and the hit ring's radius.
    Vec4 hit;
};

// Everything one frame draws in the world, opaque and see-through apart.
class DrawList {
public:
    void Clear();
    DrawItem& Add(MeshKind mesh, const Mat4& model, Rgba color, SurfaceStyle style = SurfaceStyle::Lit);

    const std::vector<DrawItem>& Items() const { return _items; }
    std::vector<DrawItem>& Items() { return _items; }

    // The height that blob shadows lie at: the top of the floor seen this frame.
    float FloorY() const { return _floorY; }
    void SetFloorY(float y) {
        if (!_hasFloor || y > _floorY) _floorY = y;
        _hasFloor = true;
    }

private:
    std::vector<DrawItem> _items;
    float _floorY = 0.0f;
    bool _hasFloor = false;
};
