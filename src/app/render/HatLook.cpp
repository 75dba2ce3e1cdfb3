/*
 * Builds a hat out of simple scaled meshes standing on the origin of the given matrix. Add wraps
 * the material's kind into range, takes the two colours from the material or from that hat's
 * defaults, and appends the parts to the draw list. Nothing is kept between calls, and the hat has
 * no motion of its own: it follows the matrix.
 */
#include "app/render/HatLook.h"

#include "app/render/Palette.h"
#include "platform/Rendering.h"

namespace {

Mat4 Part(Vec3 at, Vec3 size, Quat turn = Quat::Identity()) {
    return Mat4::Placement(at, turn, size);
}

struct HatColors {
    Rgba main, trim;
};

HatColors ColorsOf(const Material& material, int kind) {
    // The main colour and trim of each hat, in the order of the kind numbers that Add switches on.
    const HatColors defaults[HatLook::KindCount] = {
        {Palette::Rgb(0x26223A), Palette::Rgb(0xE0313D)}, {Palette::Rgb(0xFFC928), Palette::Rgb(0xE0313D)},
        {Palette::Rgb(0x3FA9F5), Palette::Rgb(0xFFE14D)}, {Palette::Rgb(0xE0313D), Palette::Rgb(0xFFFFFF)},
        {Palette::Rgb(0xA7B1BC), Palette::Rgb(0xF4E7C8)}, {Palette::Rgb(0x9A5B2E), Palette::Rgb(0x3B2314)},
        {Palette::Rgb(0xFFFFFF), Palette::Rgb(0xE4E6EE)}};
    return {Palette::Clamped(material.GetColor("_Color", defaults[kind].main)),
            Palette::Clamped(material.GetColor("_Color2", defaults[kind].trim))};
}

}  // namespace

void HatLook::Add(const Material& material, const Mat4& model, DrawList& out) {
    // Taking the remainder twice keeps negative kinds in range: -2 gives 5 and 9 gives 2. The
    // defaults are indexed with the result.
    const int kind = ((material.GetInt("_Kind") % KindCount) + KindCount) % KindCount;
    const HatColors c = ColorsOf(material, kind);
    const Mat4& m = model;
    switch (kind) {
        case 0:
            out.Add(MeshKind::Cylinder, m * Part({0, 0.02f, 0}, {0.75f, 0.04f, 0.75f}), c.main);
            out.Add(MeshKind::Cylinder, m * Part({0, 0.3f, 0}, {0.46f, 0.56f, 0.46f}), c.main);
            // The band is slightly wider than the crown, 0.47 against 0.46, or it would be hidden
            // inside.
            out.Add(MeshKind::Cylinder, m * Part({0, 0.1f, 0}, {0.47f, 0.1f, 0.47f}), c.trim);
            break;
        case 1:
            out.Add(MeshKind::Cylinder, m * Part({0, 0.1f, 0}, {0.55f, 0.2f, 0.55f}), c.main);
            for (int i = 0; i < 5; ++i) {
                // Five steps of 72 degrees make a full turn. The rotation is applied outside the
                // part's offset, so each point swings around the hat's axis instead of turning on
                // the spot.
                const Quat turn = Quat::Euler(0, static_cast<float>(i) * 72.0f, 0);
                out.Add(MeshKind::Cone,
                        m * Mat4::Rotation(turn) * Part({0, 0.28f, 0.22f}, {0.14f, 0.18f, 0.14f}), c.main);
                // 0.275 is half the band's width of 0.55, so the gems sit on its surface, half
                // sunk in.
                out.Add(MeshKind::Sphere,
                        m * Mat4::Rotation(turn) * Part({0, 0.1f, 0.275f}, {0.07f, 0.07f, 0.04f}), c.trim);
            }
            break;
        case 2:
            out.Add(MeshKind::Cone, m * Part({0, 0.3f, 0}, {0.45f, 0.6f, 0.45f}), c.main);
            out.Add(MeshKind::Cylinder, m * Part({0, 0.14f, 0}, {0.36f, 0.06f, 0.36f}), c.trim);
            out.Add(MeshKind::Sphere, m * Part({0, 0.62f, 0}, {0.14f, 0.14f, 0.14f}), c.trim);
            break;
        case 3:
            out.Add(MeshKind::Sphere, m * Part({0, 0.02f, 0}, {0.6f, 0.42f, 0.6f}), c.main);
            out.Add(MeshKind::Cylinder, m * Part({0, 0.02f, 0.28f}, {0.42f, 0.03f, 0.35f}), c.main);
            out.Add(MeshKind::Sphere, m * Part({0, 0.21f, 0}, {0.08f, 0.05f, 0.08f}), c.trim);
            break;
        case 4:
            out.Add(MeshKind::Sphere, m * Part({0, 0.02f, 0}, {0.62f, 0.5f, 0.62f}), c.main);
            // The horns mirror each other: the side's sign sets both the place and the lean.
            for (const float side : {-1.0f, 1.0f})
                out.Add(MeshKind::Cone,
                        m * Part({side * 0.33f, 0.2f, 0}, {0.13f, 0.34f, 0.13f},
                                 Quat::Euler(0, 0, -side * 40.0f)),
                        c.trim);
            break;
        case 6:
            // A pleated band under a puffed crown of five rounds.
            out.Add(MeshKind::Cylinder, m * Part({0, 0.12f, 0}, {0.5f, 0.24f, 0.5f}), c.trim);
            out.Add(MeshKind::Sphere, m * Part({0, 0.44f, 0}, {0.5f, 0.36f, 0.5f}), c.main);
            for (int i = 0; i < 4; ++i) {
                // The rounds stand at 45, 135, 225 and 315 degrees, around the larger one in the
                // middle.
                const Quat turn = Quat::Euler(0, 45.0f + static_cast<float>(i) * 90.0f, 0);
                out.Add(MeshKind::Sphere,
                        m * Mat4::Rotation(turn) * Part({0, 0.38f, 0.17f}, {0.3f, 0.3f, 0.3f}), c.main);
            }
            break;
        // The kind is already within 0 to 6 and the other six have cases, so this is 5. Its brim
        // is an oval, wider (0.95) than it is deep (0.8).
        default:
            out.Add(MeshKind::Cylinder, m * Part({0, 0.03f, 0}, {0.95f, 0.04f, 0.8f}), c.main);
            out.Add(MeshKind::Sphere, m * Part({0, 0.16f, 0}, {0.48f, 0.36f, 0.44f}), c.main);
            out.Add(MeshKind::Cylinder, m * Part({0, 0.08f, 0}, {0.5f, 0.07f, 0.46f}), c.trim);
            break;
    }
}
