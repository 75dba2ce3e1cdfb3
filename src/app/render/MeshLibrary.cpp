/*
 * Builds a set of simple meshes in code, uploads them to GL buffers and draws them instanced. The
 * constructor runs one builder per kind and level of detail; builders append to a vertex list and
 * an index list, through Revolve for round shapes and Face for flat ones, and Upload turns the
 * lists into a vertex array. Before drawing, a caller describes its records with SetInstanceLayout
 * and fills the shared instance buffer; Detail then picks the level that DrawInstanced takes. A GL
 * context must be current in the constructor, the destructor and the calls that set up or draw.
 */
#include "app/render/MeshLibrary.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <functional>

#include "platform/Math.h"

namespace {

using Vertices = std::vector<MeshLibrary::Vertex>;
using Indices = std::vector<unsigned>;

// Round shapes are built at each of these counts of segments around, finest first; rings follow
// at two thirds of the segments.
constexpr int DetailSegments[MeshLibrary::DetailLevels] = {18, 12, 9, 6};
// A ball is a sphere of fewer faces from the start.
constexpr int BallFinest = 2;
// The most a coarser copy's outline may fall inside the true one, in pixels.
constexpr float OutlineError = 0.25f;

int RingsFor(int segments) {
    return segments * 2 / 3;
}

// A surface of revolution about y: `profile(t)` gives (radius, y, normal radius, normal y) for t
// in 0..1 from bottom to top.
struct ProfilePoint {
    float radius, y, nr, ny;
};

// Lays rings + 1 rows of segments + 1 vertices, then joins neighbouring rows with two triangles
// per cell. The last column repeats the first in position but has u = 1 instead of 0, so a texture
// does not run backwards across the seam. A sphere of 18 segments gets 13 rows of 19, which is 247
// vertices, and 12 * 18 * 6 = 1296 indices.
void Revolve(const std::function<ProfilePoint(float)>& profile, int rings, int segments, Vertices& v,
             Indices& idx) {
    // Indices count from here, so several surfaces can go into one mesh, as Cylinder and Cone do.
    const unsigned base = static_cast<unsigned>(v.size());
    for (int r = 0; r <= rings; ++r) {
        const float t = static_cast<float>(r) / static_cast<float>(rings);
        const ProfilePoint p = profile(t);
        for (int s = 0; s <= segments; ++s) {
            const float u = static_cast<float>(s) / static_cast<float>(segments);
            const float a = u * 2.0f * Pi;
            const float c = std::cos(a), sn = std::sin(a);
            v.push_back({{p.radius * c, p.y, p.radius * sn}, {p.nr * c, p.ny, p.nr * sn}, {u, t}});
        }
    }
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            const unsigned a = base + static_cast<unsigned>(r * (segments + 1) + s);
            // The same column one row on: a row holds segments + 1 vertices, not segments.
            const unsigned b = a + static_cast<unsigned>(segments) + 1;
            idx.insert(idx.end(), {a, a + 1, b, a + 1, b + 1, b});
        }
}

void Sphere(int segments, Vertices& v, Indices& i) {
    Revolve(
        [](float t) {
            // Latitude from -90 to 90 degrees; the normal is the position divided by the radius of
            // 0.5.
            const float phi = (t - 0.5f) * Pi;
            return ProfilePoint{0.5f * std::cos(phi), 0.5f * std::sin(phi), std::cos(phi), std::sin(phi)};
        },
        RingsFor(segments), segments, v, i);
}

void Capsule(int segments, Vertices& v, Indices& i) {
    // Two half spheres of radius 0.5 joined by a cylinder: 2 tall in all.
    Revolve(
        [](float t) {
            const float phi = (t - 0.5f) * Pi;
            // Moves the halves 0.5 down and up. RingsFor is even for each entry of DetailSegments,
            // so the extra ring makes the count odd and no row lands on t = 0.5. With 13 rings the
            // band between rows 6 and 7 spans the middle and becomes the cylinder; a row at
            // exactly 0.5 would go up with the top half and make the wall lopsided.
            const float y = 0.5f * std::sin(phi) + (t < 0.5f ? -0.5f : 0.5f);
            return ProfilePoint{0.5f * std::cos(phi), y, std::cos(phi), std::sin(phi)};
        },
        RingsFor(segments) + 1, segments, v, i);
}

void Cylinder(int segments, Vertices& v, Indices& i) {
    Revolve([](float t) { return ProfilePoint{0.5f, t - 0.5f, 1.0f, 0.0f}; }, 1, segments, v, i);
    // The caps have rim vertices of their own, since their normals point along y while the side's
    // point outwards; shared ones would blur the edge in the shading.
    Revolve([](float t) { return ProfilePoint{0.5f * t, 0.5f, 0.0f, 1.0f}; }, 1, segments, v, i);
    Revolve([](float t) { return ProfilePoint{0.5f * (1.0f - t), -0.5f, 0.0f, -1.0f}; }, 1, segments, v, i);
}

void Cone(int segments, Vertices& v, Indices& i) {
    // The side rises by 1 while its radius shrinks by 0.5, so its normal is (1, 0.5), of length
    // sqrt(1 + 0.25).
    const float slope = std::sqrt(1.25f);
    Revolve(
        [=](float t) {
            return ProfilePoint{0.5f * (1.0f - t), t - 0.5f, 1.0f / slope, 0.5f / slope};
        },
        4, segments, v, i);
    Revolve([](float t) { return ProfilePoint{0.5f * (1.0f - t), -0.5f, 0.0f, -1.0f}; }, 1, segments, v, i);
}

void Torus(int segments, Vertices& v, Indices& i) {
    // Tube radius 0.15 around a circle of radius 0.35: 1 across, 0.3 tall.
    Revolve(
        [](float t) {
            // Starts at the tube's inner side (radius 0.2) and goes once around, so the first and
            // last rows coincide but carry t = 0 and t = 1.
            const float a = t * 2.0f * Pi + Pi;
            return ProfilePoint{0.35f + 0.15f * std::cos(a), 0.15f * std::sin(a), std::cos(a), std::sin(a)};
        },
        RingsFor(segments), segments, v, i);
}

// Adds a unit square half a unit out along n, with u and w as its texture directions. Every call
// here keeps cross(u, w) = -n, which gives all faces the same winding; a new face has to keep it
// too.
void Face(Vertices& v, Indices& idx, Vec3 n, Vec3 u, Vec3 w) {
    const unsigned base = static_cast<unsigned>(v.size());
    const Vec3 corners[4] = {n * 0.5f - u * 0.5f - w * 0.5f, n * 0.5f + u * 0.5f - w * 0.5f,
                             n * 0.5f + u * 0.5f + w * 0.5f, n * 0.5f - u * 0.5f + w * 0.5f};
    const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int k = 0; k < 4; ++k)
        v.push_back({{corners[k].x, corners[k].y, corners[k].z}, {n.x, n.y, n.z}, {uv[k][0], uv[k][1]}});
    idx.insert(idx.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void Box(int, Vertices& v, Indices& i) {
    Face(v, i, {1, 0, 0}, {0, 0, 1}, {0, 1, 0});
    Face(v, i, {-1, 0, 0}, {0, 0, -1}, {0, 1, 0});
    Face(v, i, {0, 1, 0}, {1, 0, 0}, {0, 0, 1});
    Face(v, i, {0, -1, 0}, {-1, 0, 0}, {0, 0, 1});
    Face(v, i, {0, 0, 1}, {-1, 0, 0}, {0, 1, 0});
    Face(v, i, {0, 0, -1}, {1, 0, 0}, {0, 1, 0});
}

void Quad(int, Vertices& v, Indices& i) {
    Face(v, i, {0, 0, -1}, {1, 0, 0}, {0, 1, 0});
    // Face puts the square at z = -0.5; this pulls the four vertices it just added back through
    // the origin.
    for (size_t k = v.size() - 4; k < v.size(); ++k) v[k].position[2] = 0.0f;
}

void Plane(int, Vertices& v, Indices& i) {
    Face(v, i, {0, 1, 0}, {1, 0, 0}, {0, 0, 1});
    for (size_t k = v.size() - 4; k < v.size(); ++k) v[k].position[1] = 0.0f;
}

}  // namespace

MeshLibrary::MeshLibrary() {
    glGenBuffers(1, &_instances);
    using Builder = void (*)(int, Vertices&, Indices&);
    // Indexed by MeshKind, so the order must match the enum. The last entry is Ball, a Sphere that
    // starts at a coarser level.
    const Builder builders[] = {Sphere, Capsule, Box, Quad, Plane, Cylinder, Cone, Torus, Sphere};
    for (size_t k = 0; k < std::size(builders); ++k) {
        const MeshKind kind = static_cast<MeshKind>(k);
        Shape& shape = _shapes[k];
        shape.finest = kind == MeshKind::Ball ? BallFinest : 0;
        // Flat shapes get level 0 alone, Ball gets levels 2 and 3, and the other round kinds get
        // all four.
        shape.coarsest = IsRound(kind) ? DetailLevels - 1 : 0;
        for (int level = shape.finest; level <= shape.coarsest; ++level) {
            Vertices v;
            Indices i;
            builders[k](DetailSegments[level], v, i);
            Upload(shape.levels[static_cast<size_t>(level)], v, i);
        }
        shape.radius = shape.levels[static_cast<size_t>(shape.finest)].radius;
    }
}

bool MeshLibrary::IsRound(MeshKind kind) {
    return kind != MeshKind::Box && kind != MeshKind::Quad && kind != MeshKind::Plane;
}

// Steps to coarser levels while the next one's outline error stays within OutlineError. At 5
// pixels, 12 segments miss by 5 * 0.034 = 0.17, which passes, but 9 miss by 5 * 0.060 = 0.30, so
// the answer is level 1. Flat kinds return 0 at once, as their finest and coarsest levels are
// equal.
int MeshLibrary::Detail(MeshKind kind, float pixelRadius) const {
    const Shape& shape = _shapes[static_cast<size_t>(kind)];
    int level = shape.finest;
    // A circle of n segments falls inside the true outline by r (1 - cos(pi / n)) at most.
    while (level < shape.coarsest &&
           pixelRadius * (1.0f - std::cos(Pi / static_cast<float>(DetailSegments[level + 1]))) <=
               OutlineError)
        ++level;
    return level;
}

MeshLibrary::~MeshLibrary() {
    for (Shape& shape : _shapes)
        for (Mesh& m : shape.levels) {
            // Levels that were never built hold the name 0, which GL's delete calls ignore.
            glDeleteBuffers(1, &m.vbo);
            glDeleteBuffers(1, &m.ibo);
            glDeleteVertexArrays(1, &m.vao);
        }
    glDeleteBuffers(1, &_instances);
}

void MeshLibrary::SetInstanceLayout(const InstanceAttribute* attributes, size_t count, size_t stride) {
    for (const Shape& shape : _shapes)
        for (const Mesh& m : shape.levels) {
            if (!m.vao) continue;
            glBindVertexArray(m.vao);
            // glVertexAttribPointer records the buffer bound at that moment in the vertex array,
            // so _instances has to be bound first. Refilling that same buffer later needs no new
            // layout.
            glBindBuffer(GL_ARRAY_BUFFER, _instances);
            for (size_t a = 0; a < count; ++a) {
                // Locations 0 to 2 are taken by position, normal and uv in Upload.
                const GLuint location = static_cast<GLuint>(3 + a);
                glEnableVertexAttribArray(location);
                glVertexAttribPointer(location, attributes[a].size, GL_FLOAT, GL_FALSE,
                                      static_cast<GLsizei>(stride),
                                      reinterpret_cast<const void*>(attributes[a].offset));
                // Advances once per instance instead of once per vertex.
                glVertexAttribDivisor(location, 1);
            }
        }
    glBindVertexArray(0);
}

// Expects a Mesh that holds nothing yet: it makes new GL names without deleting old ones, and the
// radius only grows from its initial 0.
void MeshLibrary::Upload(Mesh& m, const Vertices& vertices, const Indices& indices) {
    glGenVertexArrays(1, &m.vao);
    glBindVertexArray(m.vao);
    glGenBuffers(1, &m.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
                 GL_STATIC_DRAW);
    glGenBuffers(1, &m.ibo);
    // The element buffer binding is stored in the vertex array, so it must be made while m.vao is
    // bound; DrawInstanced then needs to bind the vao alone.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(unsigned)),
                 indices.data(), GL_STATIC_DRAW);
    const auto offset = [](size_t bytes) { return reinterpret_cast<const void*>(bytes); };
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), offset(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), offset(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), offset(offsetof(Vertex, uv)));
    glBindVertexArray(0);
    m.indexCount = static_cast<GLsizei>(indices.size());
    for (const Vertex& v : vertices)
        m.radius = std::max(m.radius, Vec3(v.position[0], v.position[1], v.position[2]).Length());
}

// `detail` must be a level built for this kind, as Detail returns; the others have no vertex array
// and an index count of 0. The vertex array stays bound afterwards.
void MeshLibrary::DrawInstanced(MeshKind kind, int detail, int count) const {
    const Mesh& m = _shapes[static_cast<size_t>(kind)].levels[static_cast<size_t>(detail)];
    glBindVertexArray(m.vao);
    glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr, count);
}
