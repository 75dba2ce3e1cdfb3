#include "app/render/CharacterLook.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "app/render/Palette.h"
#include "platform/Rendering.h"
#include "platform/SceneObject.h"

namespace {

constexpr float BellyFull = 100.0f;  // blend weight of a full belly
constexpr float BellyMax = 1.5f;
constexpr float RollDegreesPerSecond = 900.0f;
constexpr float DeathSquashSeconds = 0.35f;
constexpr float StepRate = 14.0f;  // running steps, radians of the stride per second
// The figure fills the capsule the character stands in: 1.4 across, feet on the capsule's bottom.
constexpr float FigureSize = 1.4f;
constexpr float FigureCentreY = -0.28f;
const Rgba PlayerBody = Palette::Rgb(0x2A7DE3);
const Rgba Bodies[] = {Palette::Rgb(0xF6A33B), Palette::Rgb(0xE8505B), Palette::Rgb(0x8BD450),
                       Palette::Rgb(0xB36AE2), Palette::Rgb(0xFFD23F), Palette::Rgb(0xFF8FB1),
                       Palette::Rgb(0x3FC1C9), Palette::Rgb(0xA0785A)};
const Rgba EyeWhite = Palette::Rgb(0xFFFFFF);
const Rgba Pupil = Palette::Rgb(0x1E1A2E);
const Rgba Cheek = Palette::Rgb(0xFF7B9C);

struct Posed {
    Mat4 body;       // the pose applied to the whole figure
    Quat turn;       // its lean and roll
    float lean = 0;  // degrees about x, forward positive
    float belly = 0;
    float eyeOpen = 1;
    float stride = 0;  // -1..1, left foot forward when positive
    float arms = 0;    // 0 at the sides, 1 stretched forward
    float mouthOpen = 0.3f;
    bool dead = false;
};

Posed PoseOf(const CharacterPose& pose, float belly, float time, float phase) {
    Posed p;
    p.belly = belly;
    Vec3 offset, squash = Vec3::One();
    float rollDegrees = 0.0f;
    switch (pose.kind) {
        case CharacterPose::Kind::Idle:
            squash.y = 1.0f + 0.025f * std::sin(time * 3.0f + phase);
            break;
        case CharacterPose::Kind::Move: {
            const float s = std::sin(time * StepRate + phase);
            offset.y = 0.05f * std::fabs(s);
            p.lean = 8.0f;
            p.stride = s;
            break;
        }
        case CharacterPose::Kind::Push:
            p.lean = 18.0f;
            offset.z = 0.12f;
            p.belly = std::min(belly + 0.35f, BellyMax + 0.35f);
            squash = {1.05f, 0.95f, 1.1f};
            p.arms = 1.0f;
            p.mouthOpen = 1.0f;
            break;
        case CharacterPose::Kind::Pushed:
            p.lean = -25.0f;
            squash = {1.1f, 0.85f, 1.1f};
            p.eyeOpen = 0.2f;
            p.mouthOpen = 0.8f;
            break;
        case CharacterPose::Kind::Roll:
            rollDegrees = pose.stateTime * RollDegreesPerSecond;
            break;
        case CharacterPose::Kind::Die: {
            const float t = std::clamp(pose.stateTime / DeathSquashSeconds, 0.0f, 1.0f);
            squash = {1.0f + 0.35f * t, 1.0f - 0.72f * t, 1.0f + 0.35f * t};
            offset.y = -0.36f * t;
            p.eyeOpen = 0.15f;
            p.dead = true;
            break;
        }
    }
    // Blink now and then: a tenth of a second every three.
    if (std::fmod(time + phase, 3.1f) < 0.1f) p.eyeOpen = std::min(p.eyeOpen, 0.1f);
    p.turn = Quat::Euler(p.lean + rollDegrees, 0.0f, 0.0f);
    p.body = Mat4::Translation(offset) * Mat4::Rotation(p.turn) * Mat4::Scaling(squash);
    return p;
}

Mat4 Part(Vec3 at, Vec3 size) {
    return Mat4::Placement(at, Quat::Identity(), size);
}

// Copies of one character breathe and step out of time with each other.
float PhaseOf(const Renderer& renderer) {
    return static_cast<float>(renderer.Handle().index % 17) * 0.37f;
}

Mat4 FigurePlacement() {
    return Mat4::Placement({0, FigureCentreY, 0}, Quat::Identity(), {FigureSize, FigureSize, FigureSize});
}

}  // namespace

Rgba CharacterLook::DefaultColor(const SceneObject& object) {
    const Transform* root = &object.GetTransform();
    while (root->Parent()) root = root->Parent();
    if (root->GetSceneObject().CompareTag("Player")) return PlayerBody;
    // Spread neighbouring handles over the set, so copies made one after another differ.
    const uint32_t mixed = root->GetSceneObject().Handle().index * 2654435761u;
    return Bodies[(mixed >> 16) % std::size(Bodies)];
}

Rgba CharacterLook::BodyColor(const Material& material, Rgba fallback) {
    Rgba c = Palette::Multiply(material.GetColor("_Color", fallback), material.GetColor("_Tint"));
    c = Palette::HueTurn(c, material.GetFloat("_R"));
    c = Palette::Shade(c, 0.3f * std::clamp(material.GetFloat("_G"), 0.0f, 1.0f));
    c = Palette::Shade(c, -0.3f * std::clamp(material.GetFloat("_B"), 0.0f, 1.0f));
    return Palette::Clamped(Palette::WithAlpha(c, 1.0f));
}

void CharacterLook::Add(const LookInput& in, float bellyWeight, const CharacterPose& pose, DrawList& out) {
    const float belly = std::clamp(bellyWeight / BellyFull, 0.0f, BellyMax);
    const Posed p = PoseOf(pose, belly, in.time, PhaseOf(in.renderer));
    Rgba body = BodyColor(in.material, DefaultColor(in.renderer.GetSceneObject()));
    if (p.dead) body = Palette::Mix(body, Rgba(0.55f, 0.55f, 0.6f, 1), 0.5f);
    const Mat4 figure = in.model * FigurePlacement() * p.body;
    const float wide = 1.0f + 0.12f * p.belly;

    out.Add(MeshKind::Sphere, figure * Part({0, 0, 0}, {wide, 1.0f, wide}), body);
    // Everything below is small on the screen: fewer faces do.
    // The belly: a lighter front that grows forward and down as the character fattens.
    const Vec3 bellySize{0.62f + 0.22f * p.belly, 0.6f + 0.18f * p.belly, 0.42f + 0.36f * p.belly};
    out.Add(MeshKind::Ball, figure * Part({0, -0.1f - 0.03f * p.belly, 0.2f * wide}, bellySize),
            Palette::Shade(body, 0.45f));

    const float eyeZ = 0.4f * wide;
    for (const float side : {-1.0f, 1.0f}) {
        out.Add(MeshKind::Ball, figure * Part({side * 0.17f, 0.2f, eyeZ}, {0.17f, 0.19f * p.eyeOpen, 0.12f}),
                p.dead ? Pupil : EyeWhite);
        if (p.eyeOpen > 0.5f && !p.dead)
            out.Add(MeshKind::Ball, figure * Part({side * 0.16f, 0.19f, eyeZ + 0.06f}, {0.08f, 0.09f, 0.05f}),
                    Pupil);
        out.Add(MeshKind::Ball, figure * Part({side * 0.29f, 0.05f, 0.36f * wide}, {0.11f, 0.06f, 0.05f}),
                Cheek);
        const float armReach = p.arms;
        out.Add(MeshKind::Ball,
                figure * Part({side * (0.5f * wide - 0.1f * armReach), -0.05f, 0.05f + 0.35f * armReach},
                              {0.2f, 0.22f, 0.2f}),
                Palette::Shade(body, -0.12f));
        const float step = p.stride * side * 0.13f;
        out.Add(
            MeshKind::Ball,
            figure * Part({side * 0.19f, -0.46f + 0.04f * std::max(step, 0.0f), step}, {0.24f, 0.13f, 0.32f}),
            Palette::Shade(body, -0.45f));
    }
    out.Add(MeshKind::Ball,
            figure * Part({0, 0.02f, 0.47f * wide}, {0.13f, 0.03f + 0.07f * p.mouthOpen, 0.05f}),
            Palette::Rgb(0x7A2030));
}

// The pose moves the figure about its centre; a worn thing's seat moves with the figure's surface
// there, and the thing turns with the lean and roll but keeps its own shape.
Mat4 CharacterLook::Worn(const LookInput& in, const CharacterPose& pose, const Mat4& worn) {
    const Posed p = PoseOf(pose, 0.0f, in.time, PhaseOf(in.renderer));
    const Mat4 unfigure =
        Mat4::Scaling(Vec3::One() * (1.0f / FigureSize)) * Mat4::Translation({0, -FigureCentreY, 0});
    const Vec3 seat = (FigurePlacement() * p.body * unfigure).TransformPoint(worn.Column(3));
    Mat4 shape = worn;
    shape.m[12] = shape.m[13] = shape.m[14] = 0.0f;
    return in.model * Mat4::Translation(seat) * Mat4::Rotation(p.turn) * shape;
}
