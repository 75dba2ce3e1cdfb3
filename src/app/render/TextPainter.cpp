/*
 * Measures text, shrinks it to its box and places its glyphs line by line. Draw first settles the
 * size through FittedPixels, then splits the text, and DrawLine walks each line's code points and
 * adds a quad per visible glyph to the batch. Glyph metrics are in pixels at FontAtlas::BakeSize,
 * so each measure is scaled by style.pixels / BakeSize. Screen y grows upwards, so later lines
 * have smaller baselines.
 */
#include "app/render/TextPainter.h"

#include <algorithm>

namespace {

constexpr float MaxOutlineEm = 0.16f;  // the distance field reaches this far outside a glyph

// Next code point of UTF-8 text; a broken sequence reads as '?' one byte at a time.
int NextCodepoint(std::string_view s, size_t& i) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = byte(i);
    // The lead byte's high bits give the length; 0 marks a stray continuation byte or an invalid
    // lead.
    int length = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (length == 0 || i + static_cast<size_t>(length) > s.size()) {
        ++i;
        return '?';
    }
    // Keeps the lead byte's payload bits, 5, 4 or 3 for lengths 2, 3 and 4. For C3 A9 that is 3,
    // and (3 << 6) | 0x29 gives 0xE9.
    int cp = length == 1 ? c : c & (0x7f >> length);
    for (int k = 1; k < length; ++k) {
        if ((byte(i + static_cast<size_t>(k)) & 0xc0) != 0x80) {
            ++i;
            return '?';
        }
        cp = (cp << 6) | (byte(i + static_cast<size_t>(k)) & 0x3f);
    }
    i += static_cast<size_t>(length);
    return cp;
}

void SplitLines(std::string_view text, std::vector<std::string_view>& lines) {
    lines.clear();
    size_t start = 0;
    // Runs one past the end so the last line is stored too. Empty text gives one empty line and a
    // final '\n' adds another, which matches the line count in FittedPixels. The views point into
    // `text`, which must outlive them.
    for (size_t i = 0; i <= text.size(); ++i)
        if (i == text.size() || text[i] == '\n') {
            lines.push_back(text.substr(start, i - start));
            start = i + 1;
        }
}

}  // namespace

float TextPainter::LineWidth(std::string_view line, const Style& style) const {
    const float scale = style.pixels / FontAtlas::BakeSize;
    float width = 0.0f;
    for (size_t i = 0; i < line.size();) width += _atlas.Find(style.bold, NextCodepoint(line, i)).advance;
    return width * scale;
}

// Refills the shared _lines although it is const, so one painter must not be used from two threads
// at once.
float TextPainter::Width(std::string_view text, const Style& style) const {
    if (!_atlas.Loaded()) return 0.0f;
    SplitLines(text, _lines);
    float widest = 0.0f;
    for (const std::string_view line : _lines) widest = std::max(widest, LineWidth(line, style));
    return widest;
}

float TextPainter::LineHeight(const Style& style) const {
    const FontAtlas::Face& face = _atlas.FaceOf(style.bold);
    return (face.ascent - face.descent + face.lineGap) * style.pixels / FontAtlas::BakeSize;
}

float TextPainter::FittedPixels(std::string_view text, const Style& style, const Rect& box) const {
    if (!_atlas.Loaded()) return style.pixels;
    const float width = Width(text, style);
    const float height =
        LineHeight(style) * static_cast<float>(std::count(text.begin(), text.end(), '\n') + 1);
    // Width and height both grow in proportion to the font size, so one factor serves both and the
    // tighter side wins: 200 wide in a box of 100 turns size 24 into 12. A box side of zero or
    // less sets no limit.
    float fit = 1.0f;
    if (box.width > 0.0f && width > box.width) fit = std::min(fit, box.width / width);
    if (box.height > 0.0f && height > box.height) fit = std::min(fit, box.height / height);
    return style.pixels * fit;
}

void TextPainter::DrawLine(std::string_view line, Vec2 pen, const Style& style, UiBatch& out) const {
    const float scale = style.pixels / FontAtlas::BakeSize;
    // Half a screen pixel of smoothing, in distance-field units.
    const float softness = std::clamp(0.7f * FontAtlas::SdfPerPixel / scale, 0.01f, 0.25f);
    // A fraction of the em, so in baked units it does not depend on the drawn size; the cap keeps
    // it within what the distance field covers.
    const float outline =
        std::min(style.outlineEm, MaxOutlineEm) * FontAtlas::BakeSize * FontAtlas::SdfPerPixel;
    for (size_t i = 0; i < line.size();) {
        const FontAtlas::Glyph& g = _atlas.Find(style.bold, NextCodepoint(line, i));
        // A glyph without width adds no quad but still moves the pen.
        if (g.x1 > g.x0)
            out.AddGlyph({pen.x + g.x0 * scale, pen.y + g.y0 * scale},
                         {pen.x + g.x1 * scale, pen.y + g.y1 * scale}, {g.u0, g.v0}, {g.u1, g.v1},
                         style.color, style.outline, softness, style.outline.a > 0.0f ? outline : 0.0f);
        pen.x += g.advance * scale;
    }
}

void TextPainter::Draw(std::string_view text, const Rect& box, Style style, UiBatch& out) const {
    if (!_atlas.Loaded() || text.empty() || style.pixels <= 0.5f) return;
    style.pixels = FittedPixels(text, style, box);
    SplitLines(text, _lines);
    const std::vector<std::string_view> lines = _lines;
    const FontAtlas::Face& face = _atlas.FaceOf(style.bold);
    const float scale = style.pixels / FontAtlas::BakeSize;
    const float lineHeight = LineHeight(style);
    // The first baseline lies one ascent and half a line gap below the block's top. With ascent
    // 20, descent -5 and gap 2, a line is 27 high; in a box 40 high at y = 0 the baseline is 20 +
    // 13.5 - 20 - 1 = 12.5, so the line spans 7.5 to 32.5, centred on 20.
    const float blockHeight = lineHeight * static_cast<float>(lines.size());
    // Centre the block between the tallest ascent and deepest descent.
    float baseline =
        box.y + box.height * 0.5f + blockHeight * 0.5f - face.ascent * scale - (face.lineGap * scale) * 0.5f;
    for (const std::string_view line : lines) {
        const float width = LineWidth(line, style);
        float x = box.x;
        if (style.alignment == TextAlignment::Center) x = box.x + (box.width - width) * 0.5f;
        if (style.alignment == TextAlignment::Right) x = box.x + box.width - width;
        DrawLine(line, {x, baseline}, style, out);
        baseline -= lineHeight;
    }
}
