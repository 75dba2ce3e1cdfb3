#pragma once
#include <filesystem>
#include <unordered_map>
#include <vector>

#include "app/render/Gl.h"

// DejaVu Sans, regular and bold, as signed distance fields in one texture, so text stays sharp at
// every size and gets its outline from the same glyphs. Every glyph's place and size are laid out
// at load; its field is baked the first time a text asks for it (most of the start-up's font time
// went on glyphs no screen had shown yet), into the place laid out for it, so the texture is the
// same whichever order texts come in.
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
    // The texture, holding every glyph found so far (those baked since the last call go up now).
    GLuint Texture() const;
    const Face& FaceOf(bool bold) const { return _faces[bold ? 1 : 0]; }
    // The glyph, or the one for '?' when the font lacks it; its field is baked on the first call.
    const Glyph& Find(bool bold, int codepoint) const;

private:
    // A glyph laid out but not baked yet: the font's glyph index and its place in the atlas.
    struct Unbaked {
        int glyphIndex = 0;
        int x = 0, y = 0, w = 0, h = 0;
    };
    bool LayOut(int face);
    void BakeField(int face, int codepoint) const;

    Face _faces[2];
    std::vector<unsigned char> _ttf[2];
    float _scale[2] = {};
    mutable std::unordered_map<int, Unbaked> _unbaked[2];
    // The atlas as baked so far, and the rows changed since the last upload.
    mutable std::vector<unsigned char> _pixels;
    mutable int _changedFrom = 0, _changedTo = 0;
    GLuint _texture = 0;
    int _penX = 0, _penY = 0, _rowHeight = 0;
};
