#pragma once
#include <array>
#include <cstddef>
#include <vector>

#include "app/render/Gl.h"

// The shapes the world is built of, each uploaded once. Sizes follow one rule: every shape fits a
// unit cube centred on its origin (a sphere of diameter 1, a box of side 1, a plane of 1 x 1 in
// x-z), except the capsule, which is 2 tall like the character's collider. A ball is a sphere of
// fewer faces, for the small parts of a figure.
enum class MeshKind { Sphere, Capsule, Box, Quad, Plane, Cylinder, Cone, Torus, Ball, Count };

class MeshLibrary {
public:
    MeshLibrary();
    ~MeshLibrary();
    MeshLibrary(const MeshLibrary&) = delete;
    MeshLibrary& operator=(const MeshLibrary&) = delete;

    // Draws `count` copies of the mesh, one per record of the instance buffer (its attributes
    // from location 3 on, as the caller laid them out in SetInstanceLayout).
    void DrawInstanced(MeshKind kind, int count) const;
    // The radius of the smallest ball about the mesh's origin that holds all of it.
    float Radius(MeshKind kind) const { return _meshes[static_cast<size_t>(kind)].radius; }
    GLuint InstanceBuffer() const { return _instances; }

    // Per-instance attributes: `floats` floats each, at these offsets and sizes.
    struct InstanceAttribute {
        GLint size;
        size_t offset;
    };
    void SetInstanceLayout(const InstanceAttribute* attributes, size_t count, size_t stride);

    struct Vertex {
        float position[3];
        float normal[3];
        float uv[2];
    };

private:
    struct Mesh {
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLsizei indexCount = 0;
        float radius = 0.0f;
    };
    void Upload(MeshKind kind, const std::vector<Vertex>& vertices, const std::vector<unsigned>& indices);

    std::array<Mesh, static_cast<size_t>(MeshKind::Count)> _meshes{};
    GLuint _instances = 0;
};
