#pragma once
#include <array>
#include <cstddef>
#include <vector>

#include "app/render/Gl.h"

// The shapes the world is built of, each uploaded once. Sizes follow one rule: every shape fits a
// unit cube centred on its origin (a sphere of diameter 1, a box of side 1, a plane of 1 x 1 in
// x-z), except the capsule, which is 2 tall like the character's collider. A ball is a sphere of
// fewer faces, for the small parts of a figure. Round shapes also come in coarser copies, for
// what is small on screen: software GL pays for every triangle, however few pixels it covers.
enum class MeshKind { Sphere, Capsule, Box, Quad, Plane, Cylinder, Cone, Torus, Ball, Count };

class MeshLibrary {
public:
    MeshLibrary();
    ~MeshLibrary();
    MeshLibrary(const MeshLibrary&) = delete;
    MeshLibrary& operator=(const MeshLibrary&) = delete;

    static constexpr int DetailLevels = 4;

    // Draws `count` copies of the mesh at a level of detail, one per record of the instance buffer
    // (its attributes from location 3 on, as the caller laid them out in SetInstanceLayout).
    void DrawInstanced(MeshKind kind, int detail, int count) const;
    // The radius of the smallest ball about the mesh's origin that holds all of it.
    float Radius(MeshKind kind) const { return _shapes[static_cast<size_t>(kind)].radius; }
    // The coarsest level of detail whose outline stays within a quarter pixel of the finest one, for a
    // mesh whose bounding ball is `pixelRadius` pixels in radius on screen.
    int Detail(MeshKind kind, float pixelRadius) const;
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
    // One kind of mesh at its levels of detail, `finest` to `coarsest`; other levels stay empty.
    struct Shape {
        std::array<Mesh, DetailLevels> levels{};
        int finest = 0, coarsest = 0;
        float radius = 0.0f;
    };
    static bool IsRound(MeshKind kind);
    static void Upload(Mesh& m, const std::vector<Vertex>& vertices, const std::vector<unsigned>& indices);

    std::array<Shape, static_cast<size_t>(MeshKind::Count)> _shapes{};
    GLuint _instances = 0;
};
