#pragma once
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

    // What the last Draw composed (tests read it).
    const DrawList& LastList() const { return _list; }

private:
    struct Shadow {
        Vec3 position;
        float radius;
    };
    void Collect(float time);
    void Compose(const Renderer& renderer, float time);
    void AddShadows();
    void DrawItems(const Mat4& viewProj, Vec3 eye);
    void DrawItem(const ::DrawItem& item);

    GlProgram _program;
    MeshLibrary _meshes;
    ParticleBatch _particles;
    DrawList _list;
    std::vector<Shadow> _shadows;
    std::vector<size_t> _order;
    GLint _model, _viewProj, _style, _color, _color2, _color3, _params, _hit, _eye;
};
