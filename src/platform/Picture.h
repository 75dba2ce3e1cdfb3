#pragma once
#include <memory>
#include <string>
#include <utility>

#include "platform/EnumNames.h"
#include "platform/Math.h"

class Material;

// What an image shows. The game ships no image files: the app draws each picture from its shape
// and colour, or from the look of a material (a hat shows the hat itself).
enum class PictureShape { Rect, RoundedRect, Circle, Ring, Triangle, Arrow, Star };

// A named picture asset (data: `kind: Picture` with `shape`, `size` and `color`, or a `look`).
struct Picture {
    static constexpr const char* AssetKind = "Picture";

    std::string name;
    PictureShape shape = PictureShape::Rect;
    Vec2 size{64.0f, 64.0f};  // native size in pixels
    Rgba color = Rgba::White();
    // When set, the picture is this material's look (data: `look: HatCrown`) instead of the shape:
    // in its own colours times `color`, or with `silhouette` flat in `color`.
    std::shared_ptr<Material> look;
    bool silhouette = false;
};

template <>
struct EnumNames<PictureShape> {
    static constexpr std::pair<PictureShape, const char*> values[] = {
        {PictureShape::Rect, "Rect"},         {PictureShape::RoundedRect, "RoundedRect"},
        {PictureShape::Circle, "Circle"},     {PictureShape::Ring, "Ring"},
        {PictureShape::Triangle, "Triangle"}, {PictureShape::Arrow, "Arrow"},
        {PictureShape::Star, "Star"},
    };
};
