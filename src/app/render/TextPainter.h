#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "app/render/FontAtlas.h"
#include "app/render/UiBatch.h"
#include "platform/RectTransform.h"
#include "platform/Text.h"

// Lays text out in lines (broken at "\n") and hands its glyphs to the batch. A text too big for
// its rectangle is shrunk until it fits, so nothing is cut off.
class TextPainter {
public:
    struct Style {
        float pixels = 24.0f;  // font size on the screen
        bool bold = false;
        TextAlignment alignment = TextAlignment::Center;
        Rgba color = Rgba::White();
        Rgba outline = Rgba::Clear();
        float outlineEm = 0.0f;  // outline width, as a fraction of the font size
    };

    explicit TextPainter(const FontAtlas& atlas) : _atlas(atlas) {}

    // Width of the widest line at the style's size.
    float Width(std::string_view text, const Style& style) const;
    float LineHeight(const Style& style) const;
    // The size the text is drawn at inside `box`: the style's, or smaller where it would not fit.
    float FittedPixels(std::string_view text, const Style& style, const Rect& box) const;
    void Draw(std::string_view text, const Rect& box, Style style, UiBatch& out) const;

private:
    float LineWidth(std::string_view line, const Style& style) const;
    void DrawLine(std::string_view line, Vec2 pen, const Style& style, UiBatch& out) const;

    const FontAtlas& _atlas;
    mutable std::vector<std::string_view> _lines;
};
