#pragma once
#include <string>
#include <utility>

#include "platform/Math.h"

// What an image shows. The game ships no image files: the app draws each picture from its shape
// and colour (and may dress particular pictures by name).
enum class PictureShape { Rect, RoundedRect, Circle, Ring, Triangle, Arrow, Star };

// A named picture asset (data: `kind: Picture` with `shape`, `size` and `color`).
struct Picture {
    static constexpr const char* AssetKind = "Picture";

    std::string name;
    PictureShape shape = PictureShape::Rect;
    Vec2 size{64.0f, 64.0f};  // native size in pixels
    Rgba color = Rgba::White();
};

template <class E>
struct EnumNames;

template <>
struct EnumNames<PictureShape> {
    static constexpr std::pair<PictureShape, const char*> values[] = {
        {PictureShape::Rect, "Rect"},         {PictureShape::RoundedRect, "RoundedRect"},
        {PictureShape::Circle, "Circle"},     {PictureShape::Ring, "Ring"},
        {PictureShape::Triangle, "Triangle"}, {PictureShape::Arrow, "Arrow"},
        {PictureShape::Star, "Star"},
    };
};
