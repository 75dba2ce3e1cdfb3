// Animation tracks for UI graphics (images and texts): "color" and "alpha".
#include "platform/Graphic.h"
#include "platform/SceneObject.h"
#include "runtime/animation/AnimatedProperties.h"

namespace {
void ApplyColor(SceneObject& o, std::string_view, const float* v) {
    if (Graphic* g = o.GetComponent<Graphic>()) g->SetColor(Rgba(v[0], v[1], v[2], v[3]));
}

// Fades keep the graphic's own colour and move only its alpha.
void ApplyAlpha(SceneObject& o, std::string_view, const float* v) {
    if (Graphic* g = o.GetComponent<Graphic>()) {
        Rgba c = g->Color();
        c.a = v[0];
        g->SetColor(c);
    }
}

bool RegisterUiProperties() {
    AnimatedProperties::Register("color", {4, false, ApplyColor});
    AnimatedProperties::Register("alpha", {1, false, ApplyAlpha});
    return true;
}

[[maybe_unused]] const bool Registered = RegisterUiProperties();
}  // namespace
