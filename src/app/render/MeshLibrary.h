#pragma once
#include <array>
#include <cstddef>
#include <vector>

#include "app/render/Gl.h"

// The shapes the world is built of, each uploaded once. Sizes follow one rule: every shape fits a
// unit cube centred on its origin (a sphere of diameter 1, a box of side 1, a plane of 1 x 1 in
// x-z), except the capsule, which is 2 tall like the character's collider.
enum class MeshKind { Sphere, Capsule, Box, Quad, Plane, Cylinder, Cone, Torus, Count };

class MeshLibrary {
public:
    MeshLibrary();
    ~MeshLibrary();
    MeshLibrary(const MeshLibrary&) = delete;
    MeshLibrary& operator=(const MeshLibrary&) = delete;

    void Draw(MeshKind kind) const;

    struct Vertex {
        float position[3];
        float normal[3];
        float uv[2];
    };

private:
    struct Mesh {
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLsizei indexCount = 0;
    };
    void Upload(MeshKind kind, const std::vector<Vertex>& vertices, const std::vector<unsigned>& indices);

    std::array<Mesh, static_cast<size_t>(MeshKind::Count)> _meshes{};
};
