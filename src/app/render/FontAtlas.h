#pragma once
#include <filesystem>
#include <unordered_map>
#include <vector>

#include "app/render/Gl.h"

// DejaVu Sans, regular and bold, baked once as signed distance fields into one texture, so text
// stays sharp at every size and gets its outline from the same glyphs.
class FontAtlas {
public:
    struct Glyph {
        float u0, v0, u1, v1;  // atlas
        float x0, y0, x1, y1;  // quad around the pen at the baseline, baked pixels, y up
        float advance;         // baked pixels
    };
    struct Face {
        float ascent = 0, descent = 0, lineGap = 0;  // baked pixels
        std::unordered_map<int, Glyph> glyphs;
    };

    static constexpr float BakeSize = 44.0f;
    // Distance-field units (0..1) per baked pixel: the edge lies at 0.5.
    static constexpr float SdfPerPixel = 16.0f / 255.0f;
    static const std::filesystem::path FontFolder;

    FontAtlas() = default;
    ~FontAtlas();
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;

    // False, with a message, when the fonts cannot be read; text is then not drawn.
    bool Load();
    bool Loaded() const { return _texture != 0; }
    GLuint Texture() const { return _texture; }
    const Face& FaceOf(bool bold) const { return _faces[bold ? 1 : 0]; }
    // The glyph, or the one for '?' when the font lacks it.
    const Glyph& Find(bool bold, int codepoint) const;

private:
    bool Bake(const std::vector<unsigned char>& ttf, Face& face, std::vector<unsigned char>& pixels);

    Face _faces[2];
    GLuint _texture = 0;
    int _penX = 0, _penY = 0, _rowHeight = 0;
};
