/*
 * Draws the 3D world, and the looks the UI asks for, through one instanced path. Draw has Collect
 * turn active renderers into items of _list, chosen by the material's shader name, then draws the
 * items and lays the particles over them. DrawItems first lets MarkSeen write a detail level for
 * each item into _detail, which runs parallel to the list, then draws floor, solid things, shadows
 * and glows, and the other see-through items from far to near. UseStyle reads _viewProjection and
 * _eyePosition, so these are set before anything is drawn. DrawLooks enters the same path with a
 * list of its own.
 */
#include "app/render/WorldPass.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <iterator>
#include <string>

#include "app/render/ArenaLook.h"
#include "app/render/CharacterLook.h"
#include "app/render/FoodLook.h"
#include "app/render/HatLook.h"
#include "app/render/Palette.h"
#include "app/render/WorldShaders.h"
#include "platform/Camera.h"
#include "platform/Particles.h"
#include "platform/Physics.h"
#include "platform/Rendering.h"
#include "platform/Text.h"
#include "platform/World.h"

namespace {
// Meshes without holes: from outside only their front faces show.
bool IsClosed(MeshKind mesh) {
    // A mesh not named here counts as open and is drawn from both sides, which costs time but
    // leaves no gaps. Adding one with holes to the list would make its inner faces vanish.
    switch (mesh) {
        case MeshKind::Sphere:
        case MeshKind::Capsule:
        case MeshKind::Box:
        case MeshKind::Ball:
            return true;
        default:
            return false;
    }
}
}  // namespace

namespace {

const Rgba ShadowColor{0.1f, 0.12f, 0.2f, 0.32f};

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
    // The parameter is an unsigned char because tolower is undefined for negative values, which a
    // plain char can hold.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

const Material& Fallback() {
    // Built on the first call and kept from then on, so the returned reference stays valid while a
    // LookInput holds it.
    static const Material material("Standard");
    return material;
}

// The renderer that draws a character's figure on this object, if there is one.
const Renderer* FigureOn(const SceneObject& object) {
    const auto* renderer = object.GetComponent<Renderer>();
    const MaterialPtr material = renderer ? renderer->SharedMaterial(0) : nullptr;
    return material && Lower(material->Shader()) == "character" ? renderer : nullptr;
}

Mat4 PlacementOf(const Transform& t) {
    return Mat4::Placement(t.Position(), t.Rotation(), t.LossyScale());
}

// A hat somewhere under a character's figure rides on the figure's pose; any other stands where
// its object is.
Mat4 HatPlacement(const SceneObject& hat, const Mat4& model, float time) {
    Mat4 worn = Mat4::Identity();
    for (const Transform* t = &hat.GetTransform(); t->Parent(); t = t->Parent()) {
        // Each parent's step is multiplied on the left, so after a turn `worn` places the hat
        // relative to t's parent. For a hat under a head under a figure it ends as head * hat,
        // which is the hat in the figure's space.
        worn = Mat4::Placement(t->LocalPosition(), t->LocalRotation(), t->LocalScale()) * worn;
        const SceneObject& above = t->Parent()->GetSceneObject();
        const Renderer* figure = FigureOn(above);
        // An ordinary parent is only a step on the way; the climb goes on until a figure is found
        // or the top is reached.
        if (!figure) continue;
        const Transform& at = above.GetTransform();
        const MaterialPtr material = figure->SharedMaterial(0);
        // The input describes the figure and not the hat: its renderer, material and placement,
        // with the same time that is used for the figure itself.
        const LookInput in{*figure,       *material,     MeshKind::Sphere, PlacementOf(at),
                           at.Position(), at.Rotation(), at.LossyScale(),  time};
        return CharacterLook::Worn(in, CharacterPose::Of(above), worn);
    }
    return model;
}

// The six planes of what a view-projection sees, each (normal, offset) with the inside positive.
class ViewVolume {
public:
    explicit ViewVolume(const Mat4& viewProj) {
        const auto row = [&](int r) {
            // The matrix is stored column after column, so a row's numbers lie four apart.
            return Vec4(viewProj.m[r], viewProj.m[4 + r], viewProj.m[8 + r], viewProj.m[12 + r]);
        };
        const Vec4 w = row(3);
        for (int axis = 0; axis < 3; ++axis) {
            // In clip space a point is inside when -w <= x <= w, and likewise for y and z. That is
            // w + x >= 0 and w - x >= 0, so the sum and the difference of the two rows are the
            // planes of one axis.
            const Vec4 a = row(axis);
            _planes[2 * axis] = Normalized({w.x + a.x, w.y + a.y, w.z + a.z, w.w + a.w});
            _planes[2 * axis + 1] = Normalized({w.x - a.x, w.y - a.y, w.z - a.z, w.w - a.w});
        }
    }
    // A sphere is refused only when it lies wholly behind one plane: at -3 from it, a radius of 2
    // is out and a radius of 4 stays. Near the volume's corners a sphere may pass without being in
    // view, which costs a draw but loses nothing.
    bool Sees(Vec3 centre, float radius) const {
        for (const Vec4& p : _planes)
            if (p.x * centre.x + p.y * centre.y + p.z * centre.z + p.w < -radius) return false;
        return true;
    }

private:
    static Vec4 Normalized(Vec4 p) {
        // A normal of length 1 makes the plane's value a distance in world units, which Sees can
        // compare with a radius. A plane without a direction becomes (0, 0, 0, 1), which is 1 at
        // every point and so refuses nothing.
        const float length = Vec3(p.x, p.y, p.z).Length();
        return length > 0.0f ? Vec4(p.x / length, p.y / length, p.z / length, p.w / length)
                             : Vec4(0, 0, 0, 1);
    }
    Vec4 _planes[6];
};

bool IsTransparent(const ::DrawItem& item) {
    // The threshold just under 1 keeps colours that rounding left at, say, 0.9995 among the solid
    // things. Glows and shadows count as see-through whatever their alpha.
    return item.style == SurfaceStyle::Glow || item.style == SurfaceStyle::Shadow || item.color.a < 0.999f;
}

}  // namespace

WorldPass::WorldPass() {
    for (int style = 0; style < StyleCount; ++style) {
        // A style's number is both its index here and the number its shader source is made with,
        // so UseStyle can look programs up directly.
        StyleProgram& p = _programs[static_cast<size_t>(style)];
        p.program =
            std::make_unique<GlProgram>(WorldShaders::ForStyle(WorldShaders::SurfaceVertex, style).c_str(),
                                        WorldShaders::ForStyle(WorldShaders::SurfaceFragment, style).c_str());
        p.viewProj = p.program->Uniform("uViewProj");
        p.eye = p.program->Uniform("uEye");
    }
    // An attribute holds at most four floats, so the matrix goes in as four columns 16 bytes
    // apart. The entries must keep the order in which the vertex shader numbers its instance
    // inputs, and a change to Instance has to be made here too.
    const MeshLibrary::InstanceAttribute layout[] = {
        {4, offsetof(Instance, model)},      {4, offsetof(Instance, model) + 16},
        {4, offsetof(Instance, model) + 32}, {4, offsetof(Instance, model) + 48},
        {4, offsetof(Instance, color)},      {4, offsetof(Instance, color2)},
        {4, offsetof(Instance, color3)},     {4, offsetof(Instance, params)},
        {4, offsetof(Instance, hit)},        {1, offsetof(Instance, style)}};
    _meshes.SetInstanceLayout(layout, std::size(layout), sizeof(Instance));
}

void WorldPass::Compose(const Renderer& renderer, float time) {
    const SceneObject& object = renderer.GetSceneObject();
    if (object.GetComponent<Text>()) return;  // a text's material is its outline, drawn with the text
    const MaterialPtr shared = renderer.SharedMaterial(0);
    const Material& material = shared ? *shared : Fallback();
    const Transform& t = object.GetTransform();
    const auto* skinned = dynamic_cast<const SkinnedMeshRenderer*>(&renderer);
    const auto* plain = dynamic_cast<const MeshRenderer*>(&renderer);
    // A renderer that is neither skinned nor plain is given a sphere.
    const MeshKind mesh = MeshOf(skinned ? skinned->Mesh() : plain ? plain->Mesh() : PrimitiveMesh::Sphere);
    Mat4 model = PlacementOf(t);
    Vec3 scale = t.LossyScale();
    // A box drawn on a box collider takes the collider's size and centre: walls and floors are
    // sized once, for both.
    if (const auto* box = object.GetComponent<BoxCollider>(); box && mesh == MeshKind::Box) {
        // Multiplied on the right, the collider's box is placed in the object's own space: an
        // object scale of 2 and a collider width of 3 give a wall 6 wide.
        model = model * Mat4::Placement(box->Center(), Quat::Identity(), box->Size());
        scale = Vec3::Scale(scale, box->Size());
    }
    const LookInput in{renderer, material, mesh, model, t.Position(), t.Rotation(), scale, time};
    // Names are compared in lower case, so a material's spelling may differ in capitals. An
    // unknown name ends in the last branch as a plain lit mesh.
    const std::string shader = Lower(material.Shader());
    if (shader == "floor" || shader == "ground" || shader == "background") {
        ArenaLook::AddFloor(in, _list);
    } else if (shader == "wall") {
        ArenaLook::AddWall(in, _list);
    } else if (shader == "character") {
        const float belly = skinned ? skinned->GetBlendShapeWeight(0) : 0.0f;
        CharacterLook::Add(in, belly, CharacterPose::Of(object), _list);
        // The wider of the two flat scales sets the shadow: scales of 1 in x and 3 in z give a
        // radius of 2.4. It is only noted here, and AddShadows makes the item later.
        _shadows.push_back({in.position, 0.8f * std::max(in.scale.x, in.scale.z)});
    } else if (shader == "food" || shader == "superfood") {
        FoodLook::Add(in, shader == "superfood" || FoodLook::IsSuper(material), _list);
        _shadows.push_back({in.position, 0.45f * std::max(in.scale.x, in.scale.z)});
    } else if (shader == "hat") {
        HatLook::Add(material, HatPlacement(object, model, time), _list);
    } else {
        const Rgba color = Palette::Clamped(material.GetColor("_Color"));
        _list.Add(mesh, in.model, color, shader == "unlit" ? SurfaceStyle::Unlit : SurfaceStyle::Lit);
    }
}

void WorldPass::AddShadows() {
    // Called when every renderer has been composed, so the height comes from the finished list and
    // does not depend on the order in which components were met.
    const float y = _list.FloorY() + 0.02f;
    for (const Shadow& s : _shadows) {
        // The plane is scaled by the diameter: a radius of 0.8 gives 1.6 along x and z.
        const float d = s.radius * 2.0f;
        _list.Add(MeshKind::Plane,
                  Mat4::Placement({s.position.x, y, s.position.z}, Quat::Identity(), {d, 1, d}), ShadowColor,
                  SurfaceStyle::Shadow);
    }
}

void WorldPass::Collect(float time) {
    // Both lists are refilled from nothing each frame; without this, the items and shadows of
    // earlier frames would pile up.
    _list.Clear();
    _shadows.clear();
    for (Component* c : Lookup::AllComponents()) {
        const auto* renderer = dynamic_cast<const Renderer*>(c);
        if (renderer && renderer->GetSceneObject().ActiveInHierarchy()) Compose(*renderer, time);
    }
    AddShadows();
}

void WorldPass::DrawGroup(const DrawList& list, MeshKind mesh, int detail, const std::vector<size_t>& items) {
    // DrawStyle asks for each mesh at each detail level, so an empty group is normal and must not
    // cost an upload and a draw call.
    if (items.empty()) return;
    _instances.clear();
    for (const size_t i : items) {
        const ::DrawItem& item = list.Items()[i];
        // Instances keep the order of `items`, and GL draws them in that order. Overlapping floors
        // depend on it.
        Instance& in = _instances.emplace_back();
        std::copy(std::begin(item.model.m), std::end(item.model.m), in.model);
        const auto put = [](float(&out)[4], float x, float y, float z, float w) {
            out[0] = x, out[1] = y, out[2] = z, out[3] = w;
        };
        put(in.color, item.color.r, item.color.g, item.color.b, item.color.a);
        put(in.color2, item.color2.r, item.color2.g, item.color2.b, item.color2.a);
        put(in.color3, item.color3.r, item.color3.g, item.color3.b, item.color3.a);
        put(in.params, item.params.x, item.params.y, item.params.z, item.params.w);
        put(in.hit, item.hit.x, item.hit.y, item.hit.z, item.hit.w);
        in.style = static_cast<float>(item.style);
    }
    UploadAndDraw(mesh, detail);
}

void WorldPass::UploadAndDraw(MeshKind mesh, int detail) {
    glBindBuffer(GL_ARRAY_BUFFER, _meshes.InstanceBuffer());
    // The whole store is replaced at each call, so a draw that is still being carried out keeps
    // its old data and the next upload need not wait for it.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_instances.size() * sizeof(Instance)),
                 _instances.data(), GL_STREAM_DRAW);
    _meshes.DrawInstanced(mesh, detail, static_cast<int>(_instances.size()));
}

void WorldPass::DrawFullScreenPass() {
    // With an identity matrix the model's coordinates are clip coordinates already. The camera's
    // matrix is overwritten here, which does no harm because DrawItems sets its own before
    // drawing.
    _viewProjection = Mat4::Identity();
    _eyePosition = {0, 0, -1};
    UseStyle(SurfaceStyle::Lit);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    _instances.clear();
    Instance& in = _instances.emplace_back();
    // The unit quad, doubled: it spans clip space from -1 to 1.
    const Mat4 model = Mat4::Placement({0, 0, 0.5f}, Quat::Identity(), {2, 2, 1});
    std::copy(std::begin(model.m), std::end(model.m), in.model);
    const float white[4] = {0.9f, 0.9f, 0.9f, 1};
    std::copy(std::begin(white), std::end(white), in.color);
    in.style = static_cast<float>(SurfaceStyle::Lit);
    UploadAndDraw(MeshKind::Quad, 0);
}

void WorldPass::UseStyle(SurfaceStyle style) {
    const StyleProgram& p = _programs[static_cast<size_t>(style)];
    p.program->Use();
    // Uniforms belong to a program, so the view has to be sent again after each switch, and also
    // when the view changes while the program stays.
    p.program->Set(p.viewProj, _viewProjection);
    glUniform3f(p.eye, _eyePosition.x, _eyePosition.y, _eyePosition.z);
}

void WorldPass::MarkSeen(const DrawList& list, const Mat4& viewProj, int viewportHeight) {
    const ViewVolume volume(viewProj);
    // A point's distance along the view is its clip w; a length there spans |row y| / w of half
    // the viewport's height.
    const Vec4 w(viewProj.m[3], viewProj.m[7], viewProj.m[11], viewProj.m[15]);
    // The pixels one unit covers at w = 1: a row of length 2 in a viewport 1000 high gives 1000.
    const float pixelsAtOne = Vec3(viewProj.m[1], viewProj.m[5], viewProj.m[9]).Length() * 0.5f *
                              static_cast<float>(viewportHeight);
    // One entry is pushed for each item, seen or not, because DrawStyle and DrawItems look details
    // up by the item's index.
    _detail.clear();
    for (const ::DrawItem& item : list.Items()) {
        const Mat4& m = item.model;
        // The longest column is the largest stretch, so the sphere still covers an unevenly scaled
        // mesh: scales of 1, 3 and 2 on a radius of 0.5 give 1.5.
        const float scale = std::max({m.Column(0).Length(), m.Column(1).Length(), m.Column(2).Length()});
        const float radius = _meshes.Radius(item.mesh) * scale;
        const Vec3 centre = m.Column(3);
        if (!volume.Sees(centre, radius)) {
            _detail.push_back(Unseen);
            continue;
        }
        const float nearest = w.x * centre.x + w.y * centre.y + w.z * centre.z + w.w - radius;
        // The size is taken at the sphere's near side: with 1000 pixels at one, a radius of 1.5
        // and 10 to that side give 150 pixels. When the sphere reaches the eye's plane the
        // division has no meaning and level 0 is used.
        _detail.push_back(nearest > 0.0f ? _meshes.Detail(item.mesh, radius * pixelsAtOne / nearest) : 0);
    }
}

void WorldPass::DrawStyle(const DrawList& list, SurfaceStyle style, bool opaque) {
    const auto& items = list.Items();
    UseStyle(style);
    for (int k = 0; k < static_cast<int>(MeshKind::Count); ++k) {
        const MeshKind mesh = static_cast<MeshKind>(k);
        // Culling is set only for solid things. For the others it stays as the caller left it,
        // which in DrawItems is off.
        if (opaque) {
            if (IsClosed(mesh))
                glEnable(GL_CULL_FACE);
            else
                glDisable(GL_CULL_FACE);
        }
        for (int detail = 0; detail < MeshLibrary::DetailLevels; ++detail) {
            _group.clear();
            // Unseen items match no level in the loop and drop out. In a solid call, see-through
            // items of the same style, such as a wall with alpha 0.5, are passed over and left for
            // the sorted part of DrawItems.
            for (size_t i = 0; i < items.size(); ++i)
                if (_detail[i] == detail && items[i].style == style && items[i].mesh == mesh &&
                    (!opaque || !IsTransparent(items[i])))
                    _group.push_back(i);
            DrawGroup(list, mesh, detail, _group);
        }
    }
}

void WorldPass::DrawItems(const DrawList& list, const Mat4& viewProj, Vec3 eye, int viewportHeight) {
    _viewProjection = viewProj;
    _eyePosition = eye;
    const auto& items = list.Items();
    // What lies wholly outside the view costs software GL its vertices all the same: left out here.
    MarkSeen(list, viewProj, viewportHeight);
    // Solid things, one call per style, mesh and detail; the back faces of closed meshes are never seen.
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glCullFace(GL_BACK);
    // The floor first and without depth: nothing lies below it, and software GL shades the floor
    // under other things for less than it tests and writes depth on every floor pixel. Floors that
    // overlap lie in one plane, where the last listed shows, as drawn in order.
    glDisable(GL_DEPTH_TEST);
    // With the depth test off GL writes no depth either, so whatever is drawn next covers the
    // floor without being compared with it.
    DrawStyle(list, SurfaceStyle::Floor, true);
    glEnable(GL_DEPTH_TEST);
    for (const SurfaceStyle style : {SurfaceStyle::Lit, SurfaceStyle::Unlit, SurfaceStyle::Wall})
        DrawStyle(list, style, true);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // See-through things are still tested, so solid ones in front hide them, but they write no
    // depth and do not cut holes in each other.
    glDepthMask(GL_FALSE);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Shadows lie flat on the floor and halos are faint rims, so neither needs an order of its own.
    for (const SurfaceStyle style : {SurfaceStyle::Shadow, SurfaceStyle::Glow}) DrawStyle(list, style, false);
    // The rest of the see-through things back to front.
    _order.clear();
    for (size_t i = 0; i < items.size(); ++i)
        if (_detail[i] != Unseen && IsTransparent(items[i]) && items[i].style != SurfaceStyle::Shadow &&
            items[i].style != SurfaceStyle::Glow)
            _order.push_back(i);
    // The distance runs from the eye to the item's origin, so large items that pass through each
    // other are ordered by their origins alone.
    const auto depth = [&](size_t i) { return Vec3::Distance(items[i].model.Column(3), eye); };
    std::stable_sort(_order.begin(), _order.end(), [&](size_t a, size_t b) { return depth(a) > depth(b); });
    // One draw call for each item, since the order has to hold across styles, meshes and details;
    // grouping them would break it.
    for (const size_t i : _order) {
        UseStyle(items[i].style);
        _group.assign(1, i);
        DrawGroup(list, items[i].mesh, _detail[i], _group);
    }
}

void WorldPass::Draw(const Camera* camera, int width, int height, float time) {
    Collect(time);
    // A height of 0 would also divide by zero in the aspect below. The list has been collected by
    // now, even when nothing is drawn.
    if (!camera || width <= 0 || height <= 0) return;
    const Transform& t = camera->GetSceneObject().GetTransform();
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    // The view stands on the right because it is applied first, and the projection then works on
    // what the camera sees.
    const Mat4 viewProj = Mat4::Perspective(camera->VerticalFieldOfView(aspect), aspect,
                                            camera->NearClipPlane(), camera->FarClipPlane()) *
                          Mat4::View(t.Position(), t.Rotation());
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);
    DrawItems(_list, viewProj, t.Position(), height);

    // The particles come last, with the depth test on and depth writes still off from DrawItems:
    // solid things hide them, and they do not hide each other.
    _particles.Clear();
    for (Component* c : Lookup::AllComponents())
        if (const auto* system = dynamic_cast<const ParticleSystem*>(c);
            system && system->GetSceneObject().ActiveInHierarchy())
            _particles.Add(*system, t.Right(), t.Up());
    _particles.Draw(viewProj);
    // Writes go back on because a later clear of the depth buffer has no effect without them, and
    // the test goes off for the flat drawing that follows.
    glDepthMask(GL_TRUE);
    glDisable(GL_DEPTH_TEST);
}

// Viewport, scissor and a cleared depth buffer are the caller's work, as UiPass::DrawLook does it.
// _list is not touched, but _detail and the stored view are overwritten, so this must not be
// called in the middle of Draw.
void WorldPass::DrawLooks(const DrawList& list, const Mat4& viewProj, Vec3 eye, int viewportHeight) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);
    DrawItems(list, viewProj, eye, viewportHeight);
    glDepthMask(GL_TRUE);
    glDisable(GL_DEPTH_TEST);
}
