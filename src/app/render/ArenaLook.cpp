/*
 * Turns the materials of the floor and walls into draw items. Each method adds one item with its
 * main colour and style, then fills in the pattern colours, the repeat counts and, for a wall, the
 * hit flash. Colours and counts the material lacks fall back to the defaults here.
 */
#include "app/render/ArenaLook.h"

#include <algorithm>
#include <cmath>

#include "app/render/Palette.h"
#include "platform/Rendering.h"

namespace {

const Rgba FloorA = Palette::Rgb(0x9EE0B5);
const Rgba FloorB = Palette::Rgb(0x86D3A2);
const Rgba WallPanel = Palette::Rgb(0x6C8CF5);
const Rgba WallFrame = Palette::Rgb(0x3D4FB8);
const Rgba HitFlash = Palette::Rgb(0xFFF6B0);
constexpr float HitRingRadius = 1.6f;

// Ints (what the floor and walls write) and floats (what the background writes) alike.
float Number(const Material& m, const char* name, float fallback) {
    const auto kind = m.KindOf(name);
    if (kind == MaterialParamKind::Int) return static_cast<float>(m.GetInt(name));
    if (kind == MaterialParamKind::Float) return m.GetFloat(name);
    return fallback;
}

// Repeats over the mesh: the count the game wrote, or else the mesh's size over "_Tiling" (metres
// per repeat), or else one.
float Tiles(const Material& m, const char* name, float size) {
    // A count below 1 is treated as not set. A mesh 10 long with "_Tiling" 4 then gets round(2.5)
    // = 3 repeats, and one 1 long gets 1 rather than 0.
    const float count = Number(m, name, 0.0f);
    if (count >= 1.0f) return count;
    const float tiling = m.GetFloat("_Tiling");
    if (tiling > 0.0f) return std::max(std::round(size / tiling), 1.0f);
    return 1.0f;
}

Rgba Pattern(const Material& m, const char* name, Rgba fallback) {
    // "_Color2" wins over the named colour when the material has both.
    return Palette::Clamped(m.Has("_Color2") ? m.GetColor("_Color2") : m.GetColor(name, fallback));
}

float TopOf(const LookInput& in) {
    // Planes and quads are flat at local height 0; other meshes are taken to reach half a unit
    // above their centre.
    const float localTop = in.mesh == MeshKind::Plane || in.mesh == MeshKind::Quad ? 0.0f : 0.5f;
    return in.model.TransformPoint({0, localTop, 0}).y;
}

}  // namespace

void ArenaLook::AddFloor(const LookInput& in, DrawList& out) {
    const Material& m = in.material;
    const float darken = std::clamp(m.GetFloat("_Darken"), 0.0f, 1.0f);
    DrawItem& item =
        out.Add(in.mesh, in.model, Palette::Clamped(m.GetColor("_Color", FloorA)), SurfaceStyle::Floor);
    item.color2 = Pattern(m, "_LineColor", FloorB);
    item.params = {Tiles(m, "_ScaleX", in.scale.x), Tiles(m, "_ScaleY", in.scale.z), darken, 0};
    // Only an undarkened floor sets the floor height, so a darkened copy cannot move it.
    if (darken == 0.0f) out.SetFloorY(TopOf(in));
}

void ArenaLook::AddWall(const LookInput& in, DrawList& out) {
    const Material& m = in.material;
    const float opacity = std::clamp(m.GetFloat("_Opacity", 1.0f), 0.0f, 1.0f);
    Rgba panel = Palette::Clamped(m.GetColor("_Color", WallPanel));
    // "_Opacity" replaces the alpha of "_Color", and the frame colour gets the same value so both
    // fade together.
    panel.a = opacity;
    DrawItem& item = out.Add(in.mesh, in.model, panel, SurfaceStyle::Wall);
    item.color2 = Palette::WithAlpha(Pattern(m, "_StripeColor", WallFrame), opacity);
    item.color3 = Palette::Clamped(m.GetColor("_HitColor", HitFlash));
    const float strength = std::clamp(m.GetFloat("_HitTime") / FullHitTime, 0.0f, 1.0f);
    // A wall may run along x or z, so the longer of the two counts as its length.
    const float length = std::max(in.scale.x, in.scale.z);
    item.params = {Tiles(m, "_ShieldPatternSizeX", length), Tiles(m, "_ShieldPatternSizeY", in.scale.y),
                   strength, 0};
    const Vec3 hit = in.model.TransformPoint(m.GetVector("_HitPosition").Xyz());
    item.hit = {hit, HitRingRadius};
}
