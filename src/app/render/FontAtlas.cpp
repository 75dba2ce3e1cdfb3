#include "app/render/FontAtlas.h"

#include <stb_truetype.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>

const std::filesystem::path FontAtlas::FontFolder = "/usr/share/fonts/truetype/dejavu";

namespace {

constexpr int AtlasWidth = 2048;
constexpr int AtlasHeight = 1024;
constexpr int Padding = 8;
constexpr unsigned char OnEdge = 128;
constexpr float DistanceScale = 16.0f;  // SdfPerPixel * 255

std::vector<unsigned char> ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<int> Codepoints() {
    std::vector<int> cps;
    for (int c = 32; c < 127; ++c) cps.push_back(c);
    for (int c = 160; c < 256; ++c) cps.push_back(c);
    for (const int c : {0x2022, 0x2026, 0x2190, 0x2191, 0x2192, 0x2193, 0x2605, 0x2665}) cps.push_back(c);
    return cps;
}

}  // namespace

FontAtlas::~FontAtlas() {
    if (_texture) glDeleteTextures(1, &_texture);
}

bool FontAtlas::Bake(const std::vector<unsigned char>& ttf, Face& face, std::vector<unsigned char>& pixels) {
    stbtt_fontinfo font;
    if (ttf.empty() || !stbtt_InitFont(&font, ttf.data(), stbtt_GetFontOffsetForIndex(ttf.data(), 0)))
        return false;
    const float scale = stbtt_ScaleForPixelHeight(&font, BakeSize);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&font, &ascent, &descent, &gap);
    face.ascent = static_cast<float>(ascent) * scale;
    face.descent = static_cast<float>(descent) * scale;
    face.lineGap = static_cast<float>(gap) * scale;
    for (const int cp : Codepoints()) {
        if (cp != ' ' && stbtt_FindGlyphIndex(&font, cp) == 0) continue;
        int advance = 0, bearing = 0;
        stbtt_GetCodepointHMetrics(&font, cp, &advance, &bearing);
        Glyph g{};
        g.advance = static_cast<float>(advance) * scale;
        int w = 0, h = 0, xoff = 0, yoff = 0;
        unsigned char* sdf =
            stbtt_GetCodepointSDF(&font, scale, cp, Padding, OnEdge, DistanceScale, &w, &h, &xoff, &yoff);
        if (sdf) {
            if (_penX + w > AtlasWidth) {
                _penX = 0;
                _penY += _rowHeight + 1;
                _rowHeight = 0;
            }
            if (_penY + h > AtlasHeight) {
                stbtt_FreeSDF(sdf, nullptr);
                return false;
            }
            for (int row = 0; row < h; ++row)
                for (int col = 0; col < w; ++col)
                    pixels[static_cast<size_t>((_penY + row) * AtlasWidth + _penX + col)] =
                        sdf[row * w + col];
            stbtt_FreeSDF(sdf, nullptr);
            g.u0 = static_cast<float>(_penX) / AtlasWidth;
            g.v0 = static_cast<float>(_penY) / AtlasHeight;
            g.u1 = static_cast<float>(_penX + w) / AtlasWidth;
            g.v1 = static_cast<float>(_penY + h) / AtlasHeight;
            g.x0 = static_cast<float>(xoff);
            g.x1 = static_cast<float>(xoff + w);
            g.y0 = static_cast<float>(-(yoff + h));
            g.y1 = static_cast<float>(-yoff);
            _penX += w + 1;
            _rowHeight = std::max(_rowHeight, h);
        }
        face.glyphs[cp] = g;
    }
    return true;
}

bool FontAtlas::Load() {
    std::vector<unsigned char> pixels(static_cast<size_t>(AtlasWidth) * AtlasHeight, 0);
    const char* files[2] = {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"};
    for (int i = 0; i < 2; ++i)
        if (!Bake(ReadFile(FontFolder / files[i]), _faces[i], pixels)) {
            std::fprintf(stderr, "belly-rumble: cannot read the font %s; texts are not drawn\n",
                         (FontFolder / files[i]).c_str());
            return false;
        }
    glGenTextures(1, &_texture);
    glBindTexture(GL_TEXTURE_2D, _texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, AtlasWidth, AtlasHeight, 0, GL_RED, GL_UNSIGNED_BYTE,
                 pixels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return true;
}

const FontAtlas::Glyph& FontAtlas::Find(bool bold, int codepoint) const {
    const Face& face = FaceOf(bold);
    if (const auto it = face.glyphs.find(codepoint); it != face.glyphs.end()) return it->second;
    return face.glyphs.at('?');
}
