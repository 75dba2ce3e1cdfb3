#pragma once
#include <array>
#include <memory>
#include <vector>

#include "app/render/Gl.h"
#include "app/render/GlProgram.h"
#include "platform/Math.h"

// The UI of one frame as one stream of quads in screen pixels (y up), drawn in the order added:
// shapes cut by a distance function in the shader, and glyphs from the font atlas. Each run of
// quads of one kind is one draw call with that kind's program.
class UiBatch {
public:
    // The shapes' numbers in the shader (PictureShape order, after the glyph).
    enum class Kind { Glyph, Rect, RoundedRect, Circle, Ring, Triangle, Arrow, Star, Count };

    UiBatch();
    ~UiBatch();
    UiBatch(const UiBatch&) = delete;
    UiBatch& operator=(const UiBatch&) = delete;

    void Clear() {
        _vertices.clear();
        _uploaded = false;
    }
    // Vertices added so far: a place in the stream to draw up to.
    size_t Size() const { return _vertices.size(); }
    // `corners`: lower-left, upper-left, upper-right, lower-right. `fillMethod` as ImageFillMethod.
    void AddShape(const Vec2 (&corners)[4], Kind kind, Rgba color, float fillAmount = 1.0f,
                  int fillMethod = 0);
    // An axis-aligned glyph quad; `softness` and `outline` in distance-field units.
    void AddGlyph(Vec2 min, Vec2 max, Vec2 uvMin, Vec2 uvMax, Rgba color, Rgba outlineColor, float softness,
                  float outline);
    // Draws the vertices [from, to) of the stream, so that other drawing can go between parts.
    void Draw(int width, int height, GLuint atlas, size_t from, size_t to);

private:
    struct Vertex {
        float position[2];
        float uv[2];
        float color[4];
        float outline[4];
        float info[4];  // kind, then per kind: width, height, fill | softness, outline
        float method;
    };
    void Push(Vec2 p, Vec2 uv, Rgba color, Rgba outline, const float (&info)[4], float method);
    static int KindAt(const Vertex& v) { return static_cast<int>(v.info[0] + 0.5f); }

    struct KindProgram {
        std::unique_ptr<GlProgram> program;
        GLint projection = -1, atlas = -1;
    };
    static constexpr int KindCount = static_cast<int>(Kind::Count);

    std::vector<Vertex> _vertices;
    std::array<KindProgram, KindCount> _programs;
    GLuint _vao = 0, _vbo = 0;
    bool _uploaded = false;  // the stream is in the buffer since the last Clear
};
