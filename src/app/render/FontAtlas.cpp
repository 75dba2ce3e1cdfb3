/*
 * Packs the glyphs of two font faces into one texture of distance fields, in two stages. Load
 * reads both files and has LayOut reserve a rectangle for each outlined glyph, with the pen
 * carrying on from the first face into the second, and then creates a blank texture. Find later
 * bakes a glyph's field into the pixel copy in memory and widens the range of changed rows.
 * Texture sends those rows to GL, so text must look up its glyphs before it asks for the texture
 * it draws with.
 */
#include "app/render/FontAtlas.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>

const std::filesystem::path FontAtlas::FontFolder = "/usr/share/fonts/truetype/dejavu";

namespace {

constexpr int AtlasWidth = 2048;
constexpr int AtlasHeight = 1024;
// The field drops by 16 per pixel from 128 at the edge, so these 8 pixels are just enough for it
// to reach 0: 128 - 8 * 16 = 0.
constexpr int Padding = 8;
constexpr unsigned char OnEdge = 128;
constexpr float DistanceScale = 16.0f;  // SdfPerPixel * 255
const char* const FontFiles[2] = {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"};

std::vector<unsigned char> ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<int> Codepoints() {
    std::vector<int> cps;
    // Codes 127 to 159 are control characters with nothing to draw, so the two ranges leave them
    // out.
    for (int c = 32; c < 127; ++c) cps.push_back(c);
    for (int c = 160; c < 256; ++c) cps.push_back(c);
    for (const int c : {0x2022, 0x2026, 0x2190, 0x2191, 0x2192, 0x2193, 0x2605, 0x2665}) cps.push_back(c);
    return cps;
}

// The font info keeps pointing into ttf, so the bytes must outlive it. An unreadable file arrives
// here as an empty vector and is turned away before its data is touched.
bool OpenFont(const std::vector<unsigned char>& ttf, stbtt_fontinfo& font) {
    return !ttf.empty() && stbtt_InitFont(&font, ttf.data(), stbtt_GetFontOffsetForIndex(ttf.data(), 0));
}

}  // namespace

FontAtlas::~FontAtlas() {
    if (_texture) glDeleteTextures(1, &_texture);
}

// Places every glyph as its distance field will come out: the glyph's pixel box at the bake size
// and the padding around it, in the order of Codepoints(), row by row.
bool FontAtlas::LayOut(int faceIndex) {
    stbtt_fontinfo font;
    if (!OpenFont(_ttf[faceIndex], font)) return false;
    Face& face = _faces[faceIndex];
    const float scale = stbtt_ScaleForPixelHeight(&font, BakeSize);
    _scale[faceIndex] = scale;
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&font, &ascent, &descent, &gap);
    face.ascent = static_cast<float>(ascent) * scale;
    face.descent = static_cast<float>(descent) * scale;
    face.lineGap = static_cast<float>(gap) * scale;
    for (const int cp : Codepoints()) {
        const int glyphIndex = stbtt_FindGlyphIndex(&font, cp);
        // Glyph 0 means the font lacks the character. Leaving it out of the map is what makes Find
        // fall back to '?'.
        if (cp != ' ' && glyphIndex == 0) continue;
        int advance = 0, bearing = 0;
        stbtt_GetCodepointHMetrics(&font, cp, &advance, &bearing);
        Glyph g{};
        g.advance = static_cast<float>(advance) * scale;
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        stbtt_GetGlyphBitmapBoxSubpixel(&font, glyphIndex, scale, scale, 0.0f, 0.0f, &x0, &y0, &x1, &y1);
        // A glyph with no outline (the space) has no field: only its advance.
        if (x0 != x1 && y0 != y1) {
            // The padding goes on both sides: a box of 20 by 30 pixels takes a place of 36 by 46.
            const int w = x1 - x0 + 2 * Padding, h = y1 - y0 + 2 * Padding;
            const int xoff = x0 - Padding, yoff = y0 - Padding;
            // Rows fill from left to right, and each is as tall as its tallest glyph. The spare
            // pixel after every glyph and row keeps linear filtering from picking up a neighbour.
            if (_penX + w > AtlasWidth) {
                _penX = 0;
                _penY += _rowHeight + 1;
                _rowHeight = 0;
            }
            if (_penY + h > AtlasHeight) return false;
            g.u0 = static_cast<float>(_penX) / AtlasWidth;
            g.v0 = static_cast<float>(_penY) / AtlasHeight;
            g.u1 = static_cast<float>(_penX + w) / AtlasWidth;
            g.v1 = static_cast<float>(_penY + h) / AtlasHeight;
            g.x0 = static_cast<float>(xoff);
            g.x1 = static_cast<float>(xoff + w);
            // The font's box counts y downwards and the quad counts it upwards, so the signs flip:
            // yoff -40 with h 50 gives y0 = -10 and y1 = 40. The top edge y1 therefore goes with
            // v0.
            g.y0 = static_cast<float>(-(yoff + h));
            g.y1 = static_cast<float>(-yoff);
            _unbaked[faceIndex][cp] = {glyphIndex, _penX, _penY, w, h};
            _penX += w + 1;
            _rowHeight = std::max(_rowHeight, h);
        }
        face.glyphs[cp] = g;
    }
    return true;
}

void FontAtlas::BakeField(int faceIndex, int codepoint) const {
    const auto it = _unbaked[faceIndex].find(codepoint);
    if (it == _unbaked[faceIndex].end()) return;
    const Unbaked place = it->second;
    // The entry goes before the bake is tried, so a glyph is attempted once and a failed one stays
    // blank.
    _unbaked[faceIndex].erase(it);
    stbtt_fontinfo font;
    if (!OpenFont(_ttf[faceIndex], font)) return;
    int w = 0, h = 0, xoff = 0, yoff = 0;
    unsigned char* sdf = stbtt_GetGlyphSDF(&font, _scale[faceIndex], place.glyphIndex, Padding, OnEdge,
                                           DistanceScale, &w, &h, &xoff, &yoff);
    if (!sdf) return;
    // The field has the size laid out for it, from the same box.
    w = std::min(w, place.w);
    h = std::min(h, place.h);
    for (int row = 0; row < h; ++row)
        std::copy_n(sdf + row * w, w, _pixels.begin() + (place.y + row) * AtlasWidth + place.x);
    stbtt_FreeSDF(sdf, nullptr);
    // Equal ends mean that nothing waits for upload. Otherwise the range grows to cover both: rows
    // 0 to 46 and 94 to 140 become 0 to 140.
    if (_changedFrom == _changedTo) {
        _changedFrom = place.y;
        _changedTo = place.y + h;
    } else {
        _changedFrom = std::min(_changedFrom, place.y);
        _changedTo = std::max(_changedTo, place.y + h);
    }
}

bool FontAtlas::Load() {
    // Zero is the farthest outside value, so places not baked yet hold no shape.
    _pixels.assign(static_cast<size_t>(AtlasWidth) * AtlasHeight, 0);
    for (int i = 0; i < 2; ++i) {
        _ttf[i] = ReadFile(FontFolder / FontFiles[i]);
        if (!LayOut(i)) {
            std::fprintf(stderr, "belly-rumble: cannot read the font %s; texts are not drawn\n",
                         (FontFolder / FontFiles[i]).c_str());
            return false;
        }
    }
    // The texture is made only after both faces are laid out, so Loaded() stays false if either
    // fails.
    glGenTextures(1, &_texture);
    glBindTexture(GL_TEXTURE_2D, _texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, AtlasWidth, AtlasHeight, 0, GL_RED, GL_UNSIGNED_BYTE,
                 _pixels.data());
    // The texture has no mipmaps, and GL's default minifying filter would need them.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return true;
}

GLuint FontAtlas::Texture() const {
    if (_changedFrom == _changedTo) return _texture;
    // Whole rows go up, so the pixels need no row length of their own; the texture bound before
    // is bound again.
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    glBindTexture(GL_TEXTURE_2D, _texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, _changedFrom, AtlasWidth, _changedTo - _changedFrom, GL_RED,
                    GL_UNSIGNED_BYTE, _pixels.data() + static_cast<size_t>(_changedFrom) * AtlasWidth);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
    _changedFrom = _changedTo = 0;
    return _texture;
}

const FontAtlas::Glyph& FontAtlas::Find(bool bold, int codepoint) const {
    const int faceIndex = bold ? 1 : 0;
    const Face& face = _faces[faceIndex];
    auto it = face.glyphs.find(codepoint);
    if (it == face.glyphs.end()) {
        // The code itself is replaced too, so that the bake below is done for '?' and not for the
        // missing character.
        codepoint = '?';
        it = face.glyphs.find(codepoint);
        if (it == face.glyphs.end()) return face.glyphs.at('?');
    }
    if (!_unbaked[faceIndex].empty()) BakeField(faceIndex, codepoint);
    return it->second;
}
