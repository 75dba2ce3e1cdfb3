#include "app/render/PictureLook.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "app/render/HatLook.h"
#include "app/render/Palette.h"
#include "platform/Rendering.h"

namespace {
constexpr float PitchDegrees = 18.0f;  // looking a little down on the hat shows its crown
constexpr float YawDegrees = -20.0f;   // and a little from the side, its depth
constexpr float CentreY = 0.33f;       // halfway up the tallest hat
constexpr float HalfHeight = 0.45f;
constexpr float ViewDistance = 3.0f;
constexpr float Depth = 6.0f;

Quat ViewTurn() {
    return Quat::Euler(PitchDegrees, YawDegrees, 0.0f);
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
    return Vec3{0.0f, CentreY, 0.0f} - ViewTurn() * Vec3{0.0f, 0.0f, ViewDistance};
}

// An orthographic view: the picture keeps its size whatever the hat's depth.
Mat4 PictureLook::ViewProjection(float aspect) {
    Mat4 ortho;
    ortho.m[0] = 1.0f / (HalfHeight * std::max(aspect, 0.01f));
    ortho.m[5] = 1.0f / HalfHeight;
    ortho.m[10] = 2.0f / Depth;
    ortho.m[14] = -2.0f * ViewDistance / Depth;
    return ortho * Mat4::View(Eye(), ViewTurn());
}
