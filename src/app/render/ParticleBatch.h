#pragma once
#include <vector>

#include "app/render/Gl.h"
#include "app/render/GlProgram.h"
#include "platform/Math.h"

class ParticleSystem;

// Every live particle of the frame as a soft round sprite facing the camera; a particle fades out
// over the last part of its life.
class ParticleBatch {
public:
    ParticleBatch();
    ~ParticleBatch();
    ParticleBatch(const ParticleBatch&) = delete;
    ParticleBatch& operator=(const ParticleBatch&) = delete;

    void Clear() { _vertices.clear(); }
    void Add(const ParticleSystem& system, Vec3 cameraRight, Vec3 cameraUp);
    void Draw(const Mat4& viewProj);

private:
    struct Vertex {
        float position[3];
        float uv[2];
        float color[4];
    };
    std::vector<Vertex> _vertices;
    GlProgram _program;
    GLint _viewProj;
    GLuint _vao = 0, _vbo = 0;
};
