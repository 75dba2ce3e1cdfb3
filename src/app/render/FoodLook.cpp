/*
 * Builds each dish out of simple scaled meshes. Add works out the dish and its main colour from
 * the material, then folds bob, spin and size into one matrix that every part is multiplied by, so
 * the dish moves as one piece. The dish functions only append parts to the draw list and keep no
 * state; motion comes from the clock and the renderer's index alone. Super food gets its halo and
 * crown appended after the dish.
 */
#include "app/render/FoodLook.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "app/render/Palette.h"
#include "platform/Rendering.h"

namespace {

constexpr float SpinDegreesPerSecond = 50.0f;
constexpr float SuperScale = 1.3f;
const Rgba Gold = Palette::Rgb(0xFFD23F);

// Places a part in the dish's own space, where the origin is the dish's centre; the caller
// multiplies it by the dish's matrix.
Mat4 Part(Vec3 at, Vec3 size, Quat turn = Quat::Identity()) {
    return Mat4::Placement(at, turn, size);
}

void Apple(const Mat4& m, Rgba main, DrawList& out) {
    out.Add(MeshKind::Sphere, m * Part({0, -0.05f, 0}, {0.8f, 0.72f, 0.8f}), main);
    out.Add(MeshKind::Cylinder, m * Part({0, 0.36f, 0}, {0.06f, 0.2f, 0.06f}), Palette::Rgb(0x6B4226));
    out.Add(MeshKind::Sphere, m * Part({0.12f, 0.38f, 0}, {0.24f, 0.06f, 0.13f}, Quat::Euler(0, 0, 25)),
            Palette::Rgb(0x4CC35A));
}

void Donut(const Mat4& m, Rgba main, DrawList& out) {
    out.Add(MeshKind::Torus, m * Part({0, -0.05f, 0}, {0.9f, 0.9f, 0.9f}), Palette::Rgb(0xD9A05B));
    // The icing is a flatter ring in the main colour, set 0.08 above the dough so that it shows on
    // top.
    out.Add(MeshKind::Torus, m * Part({0, 0.03f, 0}, {0.86f, 0.6f, 0.86f}), main);
    const Rgba sprinkles[] = {Palette::Rgb(0xFFFFFF), Palette::Rgb(0x3FA9F5), Palette::Rgb(0xFFE14D)};
    for (int i = 0; i < 9; ++i) {
        // Nine steps of 0.7 radians end at 5.6, just short of a full turn of about 6.28, so the
        // last sprinkle does not land on the first.
        const float a = static_cast<float>(i) * 0.7f;
        // The radius alternates between 0.30 and 0.36, which keeps the sprinkles from forming a
        // neat circle.
        const float r = 0.3f + 0.06f * static_cast<float>(i % 2);
        out.Add(MeshKind::Box,
                m * Part({r * std::cos(a), 0.12f, r * std::sin(a)}, {0.09f, 0.03f, 0.03f},
                         Quat::Euler(0, static_cast<float>(i) * 53.0f, 0)),
                sprinkles[i % 3]);
    }
}

void Cupcake(const Mat4& m, Rgba main, DrawList& out) {
    out.Add(MeshKind::Cylinder, m * Part({0, -0.25f, 0}, {0.62f, 0.45f, 0.62f}), Palette::Rgb(0x5BC0EB));
    out.Add(MeshKind::Sphere, m * Part({0, 0.08f, 0}, {0.74f, 0.5f, 0.74f}), main);
    out.Add(MeshKind::Sphere, m * Part({0, 0.3f, 0}, {0.45f, 0.3f, 0.45f}), Palette::Shade(main, 0.3f));
    out.Add(MeshKind::Sphere, m * Part({0, 0.47f, 0}, {0.16f, 0.16f, 0.16f}), Palette::Rgb(0xE0183C));
}

void Candy(const Mat4& m, Rgba main, DrawList& out) {
    out.Add(MeshKind::Sphere, m * Part({0, 0, 0}, {0.55f, 0.5f, 0.5f}), main);
    // The stripe is a little deeper than the body, 0.52 against 0.5, so it shows through at the
    // front and back instead of vanishing inside.
    out.Add(MeshKind::Sphere, m * Part({0, 0, 0.001f}, {0.5f, 0.12f, 0.52f}), Palette::Rgb(0xFFFFFF));
    // The two wrapper ends mirror each other in place and turn.
    for (const float side : {-1.0f, 1.0f})
        out.Add(MeshKind::Cone,
                m * Part({side * 0.36f, 0, 0}, {0.35f, 0.26f, 0.35f}, Quat::Euler(0, 0, side * 90)),
                Palette::Shade(main, 0.25f));
}

void Burger(const Mat4& m, Rgba main, DrawList& out) {
    const Rgba bun = Palette::Rgb(0xE8A33D);
    out.Add(MeshKind::Cylinder, m * Part({0, -0.28f, 0}, {0.78f, 0.16f, 0.78f}), bun);
    out.Add(MeshKind::Cylinder, m * Part({0, -0.13f, 0}, {0.84f, 0.14f, 0.84f}), main);
    out.Add(MeshKind::Cylinder, m * Part({0, -0.03f, 0}, {0.88f, 0.05f, 0.88f}), Palette::Rgb(0x7BD148));
    out.Add(MeshKind::Cylinder, m * Part({0, 0.01f, 0}, {0.8f, 0.04f, 0.8f}), Palette::Rgb(0xFFCC33));
    // The top bun is a whole sphere; its lower part is buried in the layers, which leaves a dome.
    out.Add(MeshKind::Sphere, m * Part({0, 0.08f, 0}, {0.8f, 0.5f, 0.8f}), bun);
}

void Cookie(const Mat4& m, Rgba main, DrawList& out) {
    out.Add(MeshKind::Cylinder, m * Part({0, -0.2f, 0}, {0.9f, 0.16f, 0.9f}), main);
    const Rgba chips = Palette::Rgb(0x4A2C17);
    for (int i = 0; i < 7; ++i) {
        const float a = static_cast<float>(i) * 0.9f;
        // The radius runs through 0.12, 0.22 and 0.32, so the chips spread from near the middle to
        // near the rim.
        const float r = 0.12f + 0.05f * static_cast<float>(i % 3) * 2.0f;
        out.Add(MeshKind::Ball, m * Part({r * std::cos(a), -0.11f, r * std::sin(a)}, {0.1f, 0.06f, 0.1f}),
                chips);
    }
}

void IceCream(const Mat4& m, Rgba main, DrawList& out) {
    // Half a turn about x puts the cone's tip at the bottom.
    out.Add(MeshKind::Cone, m * Part({0, -0.15f, 0}, {0.42f, 0.6f, 0.42f}, Quat::Euler(180, 0, 0)),
            Palette::Rgb(0xE0A458));
    out.Add(MeshKind::Sphere, m * Part({0, 0.22f, 0}, {0.5f, 0.46f, 0.5f}), main);
    out.Add(MeshKind::Sphere, m * Part({0, 0.44f, 0}, {0.34f, 0.3f, 0.34f}), Palette::Shade(main, 0.35f));
    out.Add(MeshKind::Ball, m * Part({0, 0.6f, 0}, {0.12f, 0.12f, 0.12f}), Palette::Rgb(0xE0183C));
}

// The dish a material names when it sets no "_Kind": "FoodApple", "DonutPink", ...
int KindOfName(const std::string& name) {
    std::string n(name);
    // Matching ignores case. The character is taken as unsigned because tolower is undefined for
    // negative values.
    std::transform(n.begin(), n.end(), n.begin(), [](unsigned char c) { return std::tolower(c); });
    const char* words[FoodLook::KindCount] = {"apple", "donut", "cake", "candy", "burger", "cookie", "ice"};
    // The first word in list order wins, wherever it stands in the name: "CandyApple" is an apple
    // (0), not a candy (3). A name with none of the words is an apple too.
    for (int k = 0; k < FoodLook::KindCount; ++k)
        if (n.find(words[k]) != std::string::npos) return k;
    return 0;
}

int KindOf(const Material& material) {
    if (!material.Has("_Kind")) return KindOfName(material.Name());
    // The remainder of a negative number is negative in C++, so 7 is added and the remainder taken
    // again: -1 gives 6 and 8 gives 1. The result indexes the default colours, so it must stay
    // within 0 to 6.
    return ((material.GetInt("_Kind") % FoodLook::KindCount) + FoodLook::KindCount) % FoodLook::KindCount;
}

Rgba MainColor(const Material& material, int kind) {
    // One colour per dish, in the same order as the words in KindOfName and the cases in Add; a
    // new dish needs an entry in all three.
    const Rgba defaults[FoodLook::KindCount] = {
        Palette::Rgb(0xE8322E), Palette::Rgb(0xFF77B7), Palette::Rgb(0xFFB3D1), Palette::Rgb(0xA463F2),
        Palette::Rgb(0x8B4A2B), Palette::Rgb(0xC68642), Palette::Rgb(0xFFF1C1)};
    return Palette::Clamped(material.GetColor("_Color", defaults[kind]));
}

}  // namespace

bool FoodLook::IsSuper(const Material& material) {
    for (const char* name : {"_Super", "_Special"}) {
        // The parameter may be stored as a whole number or a float, so its kind decides which
        // getter is used. Any other kind counts as not set.
        const auto kind = material.KindOf(name);
        if (kind == MaterialParamKind::Int && material.GetInt(name) > 0) return true;
        if (kind == MaterialParamKind::Float && material.GetFloat(name) > 0.0f) return true;
    }
    return false;
}

void FoodLook::Add(const LookInput& in, bool super, DrawList& out) {
    const int kind = KindOf(in.material);
    // Gives each renderer an offset from 0 to 6 radians so that neighbouring dishes do not bob
    // together. Index 18 leaves 5, which makes 2.5 and starts the spin 100 degrees on.
    const float phase = static_cast<float>(in.renderer.Handle().index % 13) * 0.5f;
    const float bob = (super ? 0.15f : 0.05f) * std::sin(in.time * (super ? 3.0f : 2.0f) + phase);
    const float spin = in.time * SpinDegreesPerSecond * (super ? 2.0f : 1.0f) + phase * 40.0f;
    const float size = super ? SuperScale : 1.0f;
    // Super food is lifted by as much as it bobs, so it moves between 0 and 0.3 and does not dip
    // below its resting height; plain food swings 0.05 either way.
    const Mat4 m = in.model * Mat4::Placement({0, bob + (super ? 0.15f : 0.0f), 0}, Quat::Euler(0, spin, 0),
                                              {size, size, size});
    const Rgba main =
        super ? Palette::Mix(MainColor(in.material, kind), Gold, 0.35f) : MainColor(in.material, kind);
    switch (kind) {
        case 0:
            Apple(m, main, out);
            break;
        case 1:
            Donut(m, main, out);
            break;
        case 2:
            Cupcake(m, main, out);
            break;
        case 3:
            Candy(m, main, out);
            break;
        case 4:
            Burger(m, main, out);
            break;
        case 5:
            Cookie(m, main, out);
            break;
        // KindOf keeps the number within 0 to 6, so only 6 gets here.
        default:
            IceCream(m, main, out);
            break;
    }
    if (!super) return;
    // The halo swells between 0.92 and 1.08 of its size, about 1.15 to 1.35 across before the
    // super scale in m enlarges it.
    const float pulse = 1.0f + 0.08f * std::sin(in.time * 6.0f + phase);
    out.Add(MeshKind::Sphere, m * Part({0, 0, 0}, {1.25f * pulse, 1.25f * pulse, 1.25f * pulse}),
            Palette::WithAlpha(Palette::Rgb(0xFFB000), 0.9f), SurfaceStyle::Glow);
    out.Add(MeshKind::Cone, m * Part({0, 0.72f, 0}, {0.22f, 0.3f, 0.22f}), Gold);
    out.Add(MeshKind::Sphere, m * Part({0, 0.62f, 0}, {0.24f, 0.12f, 0.24f}), Gold);
}
