#include "app/render/PictureLook.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "app/render/HatLook.h"
#include "app/render/Palette.h"
#include "platform/Rendering.h"

namespace {
constexpr float kPitchDegrees = 18.0f;  // looking a little down on the hat shows its crown
constexpr float kYawDegrees = -20.0f;   // and a little from the side, its depth
constexpr float kCentreY = 0.33f;       // halfway up the tallest hat
constexpr float kHalfHeight = 0.45f;
constexpr float kDistance = 3.0f;
constexpr float kDepth = 6.0f;

Quat ViewTurn() {
    return Quat::Euler(kPitchDegrees, kYawDegrees, 0.0f);
}

bool IsHat(const Material& material) {
    std::string shader = material.Shader();
    std::transform(shader.begin(), shader.end(), shader.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    return shader == "hat";
}
}  // namespace

bool PictureLook::Draws(const Material& material) {
    return IsHat(material);
}

void PictureLook::Compose(const Material& material, Rgba tint, bool silhouette, DrawList& out) {
    out.Clear();
    if (!IsHat(material)) return;
    HatLook::Add(material, Mat4::Identity(), out);
    for (DrawItem& item : out.Items()) {
        item.color = silhouette ? tint : Palette::Clamped(Palette::Multiply(item.color, tint));
        if (silhouette) item.style = SurfaceStyle::Unlit;
    }
}

Vec3 PictureLook::Eye() {
    return Vec3{0.0f, kCentreY, 0.0f} - ViewTurn() * Vec3{0.0f, 0.0f, kDistance};
}

// An orthographic view: the picture keeps its size whatever the hat's depth.
Mat4 PictureLook::ViewProjection(float aspect) {
    Mat4 ortho;
    ortho.m[0] = 1.0f / (kHalfHeight * std::max(aspect, 0.01f));
    ortho.m[5] = 1.0f / kHalfHeight;
    ortho.m[10] = 2.0f / kDepth;
    ortho.m[14] = -2.0f * kDistance / kDepth;
    return ortho * Mat4::View(Eye(), ViewTurn());
}
