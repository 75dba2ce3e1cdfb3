/*
 * Collects UI shapes and glyphs as quads of six vertices and draws them with one shader program
 * per kind. AddShape and AddGlyph queue quads in painting order; Draw takes a range of that queue,
 * has PlanRuns regroup it into runs of one kind, uploads the regrouped copy and issues one draw
 * call per run. Regrouping saves program changes, yet quads that overlap keep their order, because
 * blending depends on it. The queue itself is not changed by drawing, so it can be drawn in
 * several ranges.
 */
#include "app/render/UiBatch.h"

#include <algorithm>
#include <cstddef>

#include "app/render/UiShaders.h"

namespace {
constexpr size_t QuadVertices = 6;  // vertices
}  // namespace

UiBatch::UiBatch() {
    for (int kind = 0; kind < KindCount; ++kind) {
        KindProgram& p = _programs[static_cast<size_t>(kind)];
        p.program = std::make_unique<GlProgram>(UiShaders::ForKind(UiShaders::Vertex, kind).c_str(),
                                                UiShaders::ForKind(UiShaders::Fragment, kind).c_str());
        p.projection = p.program->Uniform("uProjection");
        p.atlas = p.program->Uniform("uAtlas");
    }
    glGenVertexArrays(1, &_vao);
    glBindVertexArray(_vao);
    glGenBuffers(1, &_vbo);
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    const auto offset = [](size_t bytes) { return reinterpret_cast<const void*>(bytes); };
    const struct {
        GLint size;
        size_t at;
    } attributes[] = {{2, offsetof(Vertex, position)}, {2, offsetof(Vertex, uv)},
                      {4, offsetof(Vertex, color)},    {4, offsetof(Vertex, outline)},
                      {4, offsetof(Vertex, info)},     {1, offsetof(Vertex, method)}};
    // The position in this table is the attribute location, so its order has to agree with the
    // inputs of the vertex shader.
    for (GLuint i = 0; i < std::size(attributes); ++i) {
        glEnableVertexAttribArray(i);
        glVertexAttribPointer(i, attributes[i].size, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              offset(attributes[i].at));
    }
    glBindVertexArray(0);
}

UiBatch::~UiBatch() {
    glDeleteBuffers(1, &_vbo);
    glDeleteVertexArrays(1, &_vao);
}

void UiBatch::Push(Vec2 p, Vec2 uv, Rgba color, Rgba outline, const float (&info)[4], float method) {
    _vertices.push_back({{p.x, p.y},
                         {uv.x, uv.y},
                         {color.r, color.g, color.b, color.a},
                         {outline.r, outline.g, outline.b, outline.a},
                         {info[0], info[1], info[2], info[3]},
                         method});
}

// Corners run from the uv origin up the left side, across and down the right, so 0 to 3 measures
// the width and 0 to 1 the height, also for a rotated shape. Both go into info beside the kind,
// the same for all six vertices.
void UiBatch::AddShape(const Vec2 (&corners)[4], Kind kind, Rgba color, float fillAmount, int fillMethod) {
    if (color.a <= 0.0f || fillAmount <= 0.0f) return;
    const float width = Vec2::Distance(corners[0], corners[3]);
    const float height = Vec2::Distance(corners[0], corners[1]);
    const float info[4] = {static_cast<float>(kind), width, height, fillAmount};
    const Vec2 uv[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    for (const int k : {0, 1, 2, 0, 2, 3})
        Push(corners[k], uv[k], color, Rgba::Clear(), info, static_cast<float>(fillMethod));
}

void UiBatch::AddGlyph(Vec2 min, Vec2 max, Vec2 uvMin, Vec2 uvMax, Rgba color, Rgba outlineColor,
                       float softness, float outline) {
    // Glyphs are kind 0; their info carries softness and outline where a shape has width and
    // height.
    const float info[4] = {0.0f, softness, outline, 1.0f};
    // Atlas rows run downwards, screen y upwards.
    const Vec2 p[4] = {{min.x, min.y}, {min.x, max.y}, {max.x, max.y}, {max.x, min.y}};
    // Swaps v, so the quad's lower edge takes uvMax.y.
    const Vec2 uv[4] = {{uvMin.x, uvMax.y}, {uvMin.x, uvMin.y}, {uvMax.x, uvMin.y}, {uvMax.x, uvMax.y}};
    for (const int k : {0, 1, 2, 0, 2, 3}) Push(p[k], uv[k], color, outlineColor, info, 0.0f);
}

// Gives each quad in the vertex range a run, then copies the quads into _ordered run by run.
// `from` and `to` must fall on quad boundaries. Every quad is compared with all earlier ones in
// the range, so the cost grows with the square of their number.
void UiBatch::PlanRuns(size_t from, size_t to) {
    const size_t quads = (to - from) / QuadVertices;
    _boxes.clear();
    _quadRuns.clear();
    _runKinds.clear();
    for (size_t q = 0; q < quads; ++q) {
        const Vertex* v = &_vertices[from + q * QuadVertices];
        // An axis-aligned bound. For a rotated quad it may report an overlap that is not there,
        // which can cost an extra run but never breaks the order.
        Box box{v[0].position[0], v[0].position[1], v[0].position[0], v[0].position[1]};
        for (size_t k = 1; k < QuadVertices; ++k) {
            box.minX = std::min(box.minX, v[k].position[0]);
            box.minY = std::min(box.minY, v[k].position[1]);
            box.maxX = std::max(box.maxX, v[k].position[0]);
            box.maxY = std::max(box.maxY, v[k].position[1]);
        }
        // The quad goes into the first run of its kind from the last run holding a quad it overlaps.
        int after = 0;
        for (size_t e = 0; e < q; ++e)
            if (_boxes[e].Overlaps(box)) after = std::max(after, _quadRuns[e]);
        const int kind = KindAt(v[0]);
        // Starting at `after` keeps the quad above all it overlaps, and sharing that very run is
        // fine since order holds within a run. Say a glyph is in run 0 and a shape over it in run
        // 1: a second glyph clear of both joins run 0, but one that overlaps the shape finds no
        // glyph run from 1 on and opens run 2.
        int run = after;
        while (run < static_cast<int>(_runKinds.size()) && _runKinds[static_cast<size_t>(run)] != kind) ++run;
        if (run == static_cast<int>(_runKinds.size())) _runKinds.push_back(kind);
        _boxes.push_back(box);
        _quadRuns.push_back(run);
    }
    // Each run's quads in their order, the runs one after another.
    _runStarts.assign(_runKinds.size() + 1, 0);
    // Counts go one slot late so that the running sum turns them into starts: runs of 2 and 1
    // quads give 0, 12, 6 and then 0, 12, 18. The last entry is the total, which lets Draw take
    // each run's length as a difference.
    for (const int run : _quadRuns) _runStarts[static_cast<size_t>(run) + 1] += QuadVertices;
    for (size_t r = 1; r < _runStarts.size(); ++r) _runStarts[r] += _runStarts[r - 1];
    // Write positions, one per run, that begin at the run's start and move on as its quads are
    // copied.
    _runEnds.assign(_runStarts.begin(), _runStarts.end() - 1);
    _ordered.resize(to - from);
    for (size_t q = 0; q < quads; ++q) {
        size_t& end = _runEnds[static_cast<size_t>(_quadRuns[q])];
        std::copy_n(&_vertices[from + q * QuadVertices], QuadVertices, &_ordered[end]);
        end += QuadVertices;
    }
}

void UiBatch::Draw(int width, int height, GLuint atlas, size_t from, size_t to) {
    // A `to` beyond the queue means up to its end; an empty range leaves GL state untouched.
    to = std::min(to, _vertices.size());
    if (from >= to) return;
    PlanRuns(from, to);
    const Mat4 projection = Mat4::Ortho(static_cast<float>(width), static_cast<float>(height));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, atlas);
    glEnable(GL_BLEND);
    // Colour blends by source alpha, while alpha adds up as a + d * (1 - a); using GL_SRC_ALPHA
    // there too would square the source's alpha. Blending stays on and the depth test off after
    // the call.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_DEPTH_TEST);
    glBindVertexArray(_vao);
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_ordered.size() * sizeof(Vertex)), _ordered.data(),
                 GL_STREAM_DRAW);
    for (size_t run = 0; run < _runKinds.size(); ++run) {
        const KindProgram& p = _programs[static_cast<size_t>(_runKinds[run])];
        p.program->Use();
        p.program->Set(p.projection, projection);
        // A negative location means the program has no such uniform in use. The 0 is the texture
        // unit bound above.
        if (p.atlas >= 0) glUniform1i(p.atlas, 0);
        // Starts count from the beginning of _ordered, which was uploaded at offset 0, and not
        // from `from`.
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(_runStarts[run]),
                     static_cast<GLsizei>(_runStarts[run + 1] - _runStarts[run]));
    }
    glBindVertexArray(0);
}
