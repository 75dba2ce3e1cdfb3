/*
 * Turns particles into camera-facing quads on the CPU and draws them all in one call. Add appends
 * the quads of one system, so several systems can share a frame, and Draw uploads the whole list
 * and renders it. Draw neither empties the list nor sets blending or depth state: the caller sets
 * those, and calls Clear before collecting the next frame.
 */
#include "app/render/ParticleBatch.h"

#include <cstddef>

#include "app/render/Palette.h"
#include "app/render/WorldShaders.h"
#include "platform/Particles.h"

namespace {
constexpr float FadeFrom = 0.6f;  // of the lifetime
}

// _viewProj is looked up in _program, so _program must stay declared before it in the class.
ParticleBatch::ParticleBatch()
    : _program(WorldShaders::ParticleVertex, WorldShaders::ParticleFragment),
      _viewProj(_program.Uniform("uViewProj")) {
    glGenVertexArrays(1, &_vao);
    glBindVertexArray(_vao);
    glGenBuffers(1, &_vbo);
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    const auto offset = [](size_t bytes) { return reinterpret_cast<const void*>(bytes); };
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), offset(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), offset(offsetof(Vertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), offset(offsetof(Vertex, color)));
    glBindVertexArray(0);
}

ParticleBatch::~ParticleBatch() {
    glDeleteBuffers(1, &_vbo);
    glDeleteVertexArrays(1, &_vao);
}

void ParticleBatch::Add(const ParticleSystem& system, Vec3 cameraRight, Vec3 cameraUp) {
    for (const Particle& p : system.Particles()) {
        const float life = p.lifetime > 0.0f ? p.age / p.lifetime : 1.0f;
        // Full strength up to FadeFrom, then linear down to 0: at life 0.8 the fade is 1 - 0.2 /
        // 0.4 = 0.5. A lifetime of zero or less counts as fully spent.
        const float fade = life < FadeFrom ? 1.0f : 1.0f - (life - FadeFrom) / (1.0f - FadeFrom);
        Rgba c = Palette::Clamped(p.color);
        c.a *= fade;
        // Also drops particles past their lifetime, whose fade is negative.
        if (c.a <= 0.0f) continue;
        const Vec3 r = cameraRight * (p.size * 0.5f), u = cameraUp * (p.size * 0.5f);
        const Vec3 corners[4] = {p.position - r - u, p.position + r - u, p.position + r + u,
                                 p.position - r + u};
        const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        // Draw uses no index buffer, so the two corners shared by both triangles are stored twice.
        for (const int k : {0, 1, 2, 0, 2, 3})
            _vertices.push_back(
                {{corners[k].x, corners[k].y, corners[k].z}, {uv[k][0], uv[k][1]}, {c.r, c.g, c.b, c.a}});
    }
}

void ParticleBatch::Draw(const Mat4& viewProj) {
    if (_vertices.empty()) return;
    _program.Use();
    _program.Set(_viewProj, viewProj);
    glBindVertexArray(_vao);
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_vertices.size() * sizeof(Vertex)),
                 _vertices.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(_vertices.size()));
    glBindVertexArray(0);
}
