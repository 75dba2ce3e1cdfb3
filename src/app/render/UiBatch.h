#pragma once
#include <array>
#include <memory>
#include <vector>

#include "app/render/Gl.h"
#include "app/render/GlProgram.h"
#include "platform/Math.h"

// The UI of one frame as one stream of quads in screen pixels (y up), drawn as if in the order
// added: shapes cut by a distance function in the shader, and glyphs from the font atlas. Each kind
// has a program of its own (software GL runs every branch of a shader for every pixel), and a draw
// call costs software GL more than many small quads, so quads move into as few runs of one kind as
// they can: a quad only ever keeps its place after the earlier quads it overlaps.
class UiBatch {
public:
    // The shapes' numbers in the shader (PictureShape order, after the glyph).
    enum class Kind { Glyph, Rect, RoundedRect, Circle, Ring, Triangle, Arrow, Star, Count };

    UiBatch();
    ~UiBatch();
    UiBatch(const UiBatch&) = delete;
    UiBatch& operator=(const UiBatch&) = delete;

    void Clear() { _vertices.clear(); }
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
    // Sorts the quads of [from, to) into runs of one kind (_runKinds, _runStarts) in _ordered.
    void PlanRuns(size_t from, size_t to);

    struct Box {
        float minX, minY, maxX, maxY;
        bool Overlaps(const Box& o) const {
            return minX < o.maxX && o.minX < maxX && minY < o.maxY && o.minY < maxY;
        }
    };

    struct KindProgram {
        std::unique_ptr<GlProgram> program;
        GLint projection = -1, atlas = -1;
    };
    static constexpr int KindCount = static_cast<int>(Kind::Count);

    std::vector<Vertex> _vertices;
    // The plan of one Draw, kept between frames so that planning allocates nothing.
    std::vector<Box> _boxes;
    std::vector<int> _quadRuns;
    std::vector<int> _runKinds;
    std::vector<size_t> _runStarts;  // one past the last run too
    std::vector<size_t> _runEnds;
    std::vector<Vertex> _ordered;
    std::array<KindProgram, KindCount> _programs;
    GLuint _vao = 0, _vbo = 0;
};
