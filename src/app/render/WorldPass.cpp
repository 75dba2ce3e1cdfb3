#include "app/render/WorldPass.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "app/render/ArenaLook.h"
#include "app/render/CharacterLook.h"
#include "app/render/FoodLook.h"
#include "app/render/HatLook.h"
#include "app/render/Palette.h"
#include "app/render/WorldShaders.h"
#include "platform/Camera.h"
#include "platform/Particles.h"
#include "platform/Rendering.h"
#include "platform/Text.h"
#include "platform/World.h"

namespace {

const Rgba kShadow{0.1f, 0.12f, 0.2f, 0.32f};

MeshKind MeshOf(PrimitiveMesh mesh) {
    switch (mesh) {
        case PrimitiveMesh::Capsule:
            return MeshKind::Capsule;
        case PrimitiveMesh::Box:
            return MeshKind::Box;
        case PrimitiveMesh::Quad:
            return MeshKind::Quad;
        case PrimitiveMesh::Plane:
            return MeshKind::Plane;
        default:
            return MeshKind::Sphere;
    }
}

std::string Lower(const std::string& s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

const Material& Fallback() {
    static const Material material("Standard");
    return material;
}

bool IsTransparent(const ::DrawItem& item) {
    return item.style == SurfaceStyle::Glow || item.style == SurfaceStyle::Shadow || item.color.a < 0.999f;
}

}  // namespace

WorldPass::WorldPass()
    : _program(WorldShaders::SurfaceVertex, WorldShaders::SurfaceFragment),
      _model(_program.Uniform("uModel")),
      _viewProj(_program.Uniform("uViewProj")),
      _style(_program.Uniform("uStyle")),
      _color(_program.Uniform("uColor")),
      _color2(_program.Uniform("uColor2")),
      _color3(_program.Uniform("uColor3")),
      _params(_program.Uniform("uParams")),
      _hit(_program.Uniform("uHit")),
      _eye(_program.Uniform("uEye")) {}

void WorldPass::Compose(const Renderer& renderer, float time) {
    const SceneObject& object = renderer.GetSceneObject();
    if (object.GetComponent<Text>()) return;  // a text's material is its outline, drawn with the text
    const MaterialPtr shared = renderer.SharedMaterial(0);
    const Material& material = shared ? *shared : Fallback();
    const Transform& t = object.GetTransform();
    const auto* skinned = dynamic_cast<const SkinnedMeshRenderer*>(&renderer);
    const auto* plain = dynamic_cast<const MeshRenderer*>(&renderer);
    const MeshKind mesh = MeshOf(skinned ? skinned->Mesh() : plain ? plain->Mesh() : PrimitiveMesh::Sphere);
    const LookInput in{renderer,       material,
                       mesh,           Mat4::Placement(t.Position(), t.Rotation(), t.LossyScale()),
                       t.Position(),   t.Rotation(),
                       t.LossyScale(), time};
    const std::string shader = Lower(material.Shader());
    if (shader == "floor" || shader == "ground" || shader == "background") {
        ArenaLook::AddFloor(in, _list);
    } else if (shader == "wall") {
        ArenaLook::AddWall(in, _list);
    } else if (shader == "character") {
        const float belly = skinned ? skinned->GetBlendShapeWeight(0) : 0.0f;
        CharacterLook::Add(in, belly, CharacterPose::Of(object), _list);
        _shadows.push_back({in.position, 0.62f * std::max(in.scale.x, in.scale.z)});
    } else if (shader == "food" || shader == "superfood") {
        FoodLook::Add(in, shader == "superfood" || material.GetInt("_Super") != 0, _list);
        _shadows.push_back({in.position, 0.45f * std::max(in.scale.x, in.scale.z)});
    } else if (shader == "hat") {
        HatLook::Add(in, _list);
    } else {
        const Rgba color = Palette::Clamped(material.GetColor("_Color"));
        _list.Add(mesh, in.model, color, shader == "unlit" ? SurfaceStyle::Unlit : SurfaceStyle::Lit);
    }
}

void WorldPass::AddShadows() {
    const float y = _list.FloorY() + 0.02f;
    for (const Shadow& s : _shadows) {
        const float d = s.radius * 2.0f;
        _list.Add(MeshKind::Plane,
                  Mat4::Placement({s.position.x, y, s.position.z}, Quat::Identity(), {d, 1, d}), kShadow,
                  SurfaceStyle::Shadow);
    }
}

void WorldPass::Collect(float time) {
    _list.Clear();
    _shadows.clear();
    for (Component* c : Lookup::AllComponents()) {
        const auto* renderer = dynamic_cast<const Renderer*>(c);
        if (renderer && renderer->GetSceneObject().ActiveInHierarchy()) Compose(*renderer, time);
    }
    AddShadows();
}

void WorldPass::DrawItem(const ::DrawItem& item) {
    _program.Set(_model, item.model);
    glUniform1i(_style, static_cast<int>(item.style));
    glUniform4f(_color, item.color.r, item.color.g, item.color.b, item.color.a);
    glUniform4f(_color2, item.color2.r, item.color2.g, item.color2.b, item.color2.a);
    glUniform4f(_color3, item.color3.r, item.color3.g, item.color3.b, item.color3.a);
    glUniform4f(_params, item.params.x, item.params.y, item.params.z, item.params.w);
    glUniform4f(_hit, item.hit.x, item.hit.y, item.hit.z, item.hit.w);
    _meshes.Draw(item.mesh);
}

void WorldPass::DrawItems(const Mat4& viewProj, Vec3 eye) {
    _program.Use();
    _program.Set(_viewProj, viewProj);
    glUniform3f(_eye, eye.x, eye.y, eye.z);
    const auto& items = _list.Items();
    _order.clear();
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    for (size_t i = 0; i < items.size(); ++i) {
        if (IsTransparent(items[i]))
            _order.push_back(i);
        else
            DrawItem(items[i]);
    }
    // See-through things back to front: shadows first (they lie on the floor), glows last.
    const auto depth = [&](size_t i) { return Vec3::Distance(items[i].model.Column(3), eye); };
    std::stable_sort(_order.begin(), _order.end(), [&](size_t a, size_t b) {
        const bool sa = items[a].style == SurfaceStyle::Shadow, sb = items[b].style == SurfaceStyle::Shadow;
        if (sa != sb) return sa;
        return depth(a) > depth(b);
    });
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    for (const size_t i : _order) {
        if (items[i].style == SurfaceStyle::Glow)
            glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        else
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        DrawItem(items[i]);
    }
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

void WorldPass::Draw(const Camera* camera, int width, int height, float time) {
    Collect(time);
    if (!camera || width <= 0 || height <= 0) return;
    const Transform& t = camera->GetSceneObject().GetTransform();
    const Mat4 viewProj =
        Mat4::Perspective(camera->FieldOfView(), static_cast<float>(width) / static_cast<float>(height),
                          camera->NearClipPlane(), camera->FarClipPlane()) *
        Mat4::View(t.Position(), t.Rotation());
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);
    DrawItems(viewProj, t.Position());

    _particles.Clear();
    for (Component* c : Lookup::AllComponents())
        if (const auto* system = dynamic_cast<const ParticleSystem*>(c);
            system && system->GetSceneObject().ActiveInHierarchy())
            _particles.Add(*system, t.Right(), t.Up());
    _particles.Draw(viewProj);
    glDepthMask(GL_TRUE);
    glDisable(GL_DEPTH_TEST);
}
