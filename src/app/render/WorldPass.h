#pragma once
#include <array>
#include <memory>
#include <vector>

#include "app/render/DrawList.h"
#include "app/render/GlProgram.h"
#include "app/render/MeshLibrary.h"
#include "app/render/ParticleBatch.h"

class Camera;
class Renderer;

// The world seen from the game's camera: every active renderer drawn by its material's shader
// name (see data/README.md for the names and parameters), blob shadows under characters and food,
// then the particles.
class WorldPass {
public:
    WorldPass();

    // Draws nothing without a camera.
    void Draw(const Camera* camera, int width, int height, float time);

    // Draws looks composed elsewhere (a hat on a screen) with the world's shading, into whatever
    // viewport (`viewportHeight` pixels high) and scissor are set.
    void DrawLooks(const DrawList& list, const Mat4& viewProj, Vec3 eye, int viewportHeight);

    // What the last Draw composed (tests read it).
    const DrawList& LastList() const { return _list; }

    // One quad of the lit world shader over the whole viewport, each pixel shaded once: the floor
    // a frame's drawing is measured against.
    void DrawFullScreenPass();

private:
    struct Shadow {
        Vec3 position;
        float radius;
    };
    void Collect(float time);
    void Compose(const Renderer& renderer, float time);
    void AddShadows();
    void DrawItems(const DrawList& list, const Mat4& viewProj, Vec3 eye, int viewportHeight);
    // Which of the list's items may show in the view, and at what detail (_detail).
    void MarkSeen(const DrawList& list, const Mat4& viewProj, int viewportHeight);
    // The seen items of one style (only the solid ones when `opaque`), one call per mesh and detail.
    void DrawStyle(const DrawList& list, SurfaceStyle style, bool opaque);
    // Draws the listed items of one mesh in one call.
    void DrawGroup(const DrawList& list, MeshKind mesh, int detail, const std::vector<size_t>& items);
    void UseStyle(SurfaceStyle style);
    void UploadAndDraw(MeshKind mesh, int detail);

    struct Instance {
        float model[16];
        float color[4], color2[4], color3[4], params[4], hit[4];
        float style;
    };

    struct StyleProgram {
        std::unique_ptr<GlProgram> program;
        GLint viewProj = -1, eye = -1;
    };
    static constexpr int StyleCount = 6;

    std::array<StyleProgram, StyleCount> _programs;
    MeshLibrary _meshes;
    ParticleBatch _particles;
    DrawList _list;
    std::vector<Shadow> _shadows;
    std::vector<size_t> _order;
    std::vector<size_t> _group;
    // Per item of the list drawn: its mesh's level of detail, or Unseen.
    static constexpr int Unseen = -1;
    std::vector<int> _detail;
    std::vector<Instance> _instances;
    Mat4 _viewProjection;
    Vec3 _eyePosition;
};
