/*
 * Fits a root canvas to the screen: its rectangle is sized in reference units, centred, and scaled
 * so that size times scale covers the screen. OnCreate ensures the rectangle, registers the canvas
 * with UiSystem and lays it out at once. UpdateLayout can be repeated cheaply, since it writes
 * only values that differ. A canvas below another canvas is left to its own rectangle's layout.
 */
#include "platform/Canvas.h"

#include <cmath>

#include "platform/RectTransform.h"
#include "platform/Registry.h"
#include "platform/SceneObject.h"
#include "platform/Screen.h"
#include "platform/Transform.h"
#include "runtime/ui/UiSystem.h"

REGISTER_COMPONENT(Canvas);

void Canvas::Describe(TypeBuilder<Canvas>& type) {
    type.TakesNoSteps();
    type.Field("referenceResolution", &Canvas::_referenceResolution)
        .Field("matchWidthOrHeight", &Canvas::_matchWidthOrHeight)
        .Range(0, 1)
        .Field("sortingOrder", &Canvas::_sortingOrder);
}

void Canvas::OnCreate() {
    RectTransform::Ensure(GetSceneObject());
    UiSystem::Current().AddCanvas(*this);
    UpdateLayout();
}

// Blends the two ratios as logarithms, so opposite ones cancel: a 2000x500 screen on a 1000x1000
// reference has logs 1 and -1, which at a match of 0.5 give scale 1. Zero means that no scale can
// be computed.
float Canvas::ScaleFactor() const {
    const float width = static_cast<float>(Screen::Width());
    const float height = static_cast<float>(Screen::Height());
    if (width <= 0 || height <= 0 || _referenceResolution.x <= 0 || _referenceResolution.y <= 0) return 0.0f;
    const float logWidth = std::log2(width / _referenceResolution.x);
    const float logHeight = std::log2(height / _referenceResolution.y);
    return std::exp2(Mathf::Lerp(logWidth, logHeight, _matchWidthOrHeight));
}

Vec2 Canvas::Size() const {
    const float scale = ScaleFactor();
    if (scale <= 0) return Vec2::Zero();
    return {static_cast<float>(Screen::Width()) / scale, static_cast<float>(Screen::Height()) / scale};
}

RectTransform& Canvas::GetRectTransform() {
    return RectTransform::Ensure(GetSceneObject());
}

bool Canvas::IsRoot() const {
    // The search starts at the parent, so this canvas cannot find itself.
    const Transform* parent = GetTransform().Parent();
    return !parent || !parent->GetSceneObject().GetComponentInParent<Canvas>();
}

void Canvas::UpdateLayout() {
    if (!IsRoot()) return;
    RectTransform& rect = GetRectTransform();
    const float scale = ScaleFactor();
    if (rect.Pivot() != Vec2{0.5f, 0.5f}) rect.SetPivot({0.5f, 0.5f});
    // A screen with no area keeps the last size; the zero scale makes every conversion fail.
    if (scale > 0 && rect.Size() != Size()) rect.SetSize(Size());

    Transform& t = GetTransform();
    const Vec3 centre{static_cast<float>(Screen::Width()) * 0.5f, static_cast<float>(Screen::Height()) * 0.5f,
                      0.0f};
    // Set after pivot and size, because changing those puts the rectangle back at its anchored
    // place.
    if (t.Position() != centre) t.SetPosition(centre);
    if (!Approximately(t.Rotation(), Quat::Identity())) t.SetRotation(Quat::Identity());
    const Vec3 parentScale = t.Parent() ? t.Parent()->LossyScale() : Vec3::One();
    // Dividing cancels the parent's scale: a canvas scale of 2 under a parent scaled by 4 needs
    // 0.5 locally. A flat parent axis gives 0 instead of a division by zero.
    auto over = [](float v, float s) { return s == 0.0f ? 0.0f : v / s; };
    const Vec3 local{over(scale, parentScale.x), over(scale, parentScale.y), over(1.0f, parentScale.z)};
    if (t.LocalScale() != local) t.SetLocalScale(local);
}
