/*
 * Converts points between world, viewport (0 to 1 across the picture) and screen pixels, and picks
 * the main camera from a shared list of created ones. Both directions of conversion use TanHalfFov
 * and Aspect, so that one undoes the other. The near and far planes take no part.
 */
#include "platform/Camera.h"

#include <cmath>
#include <vector>

#include "platform/Registry.h"
#include "platform/Screen.h"
#include "platform/Transform.h"
#include "platform/World.h"

REGISTER_COMPONENT(Camera);

namespace {
constexpr float MinDepth = 1e-6f;
}

void Camera::Describe(TypeBuilder<Camera>& type) {
    type.TakesNoSteps();
    type.Field("fieldOfView", &Camera::_fieldOfView)
        .Range(0.01, 179.99)
        .Field("fitShorterSide", &Camera::_fitShorterSide)
        .Field("nearClipPlane", &Camera::_nearClipPlane)
        .Field("farClipPlane", &Camera::_farClipPlane)
        .Field("depth", &Camera::_depth);
}

float Camera::Aspect() const {
    const int width = Screen::Width();
    const int height = Screen::Height();
    return width > 0 && height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f;
}

// Tangent of half the vertical angle. On a portrait screen with _fitShorterSide set, the field of
// view spans the width instead: 90 degrees at aspect 0.5 gives 1 / 0.5 = 2, and half the width is
// then 2 * 0.5 = 1.
float Camera::TanHalfFov() const {
    const float tanHalf = std::tan(_fieldOfView * 0.5f * Deg2Rad);
    const float aspect = Aspect();
    return _fitShorterSide && aspect < 1.0f ? tanHalf / aspect : tanHalf;
}

// The same widening as an angle: 90 degrees at aspect 0.5 becomes about 126.9.
float Camera::VerticalFieldOfView(float aspect) const {
    if (!_fitShorterSide || aspect >= 1.0f || aspect <= 0.0f) return _fieldOfView;
    return 2.0f * std::atan(std::tan(_fieldOfView * 0.5f * Deg2Rad) / aspect) * Rad2Deg;
}

Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
    const Transform& t = GetTransform();
    // The view ignores the object's scale: a scaled camera sees the same picture.
    const Vec3 view = t.Rotation().Inverse() * (world - t.Position());
    // A point level with the camera would divide by zero, so the divisor keeps a minimum size and
    // its sign; the returned z is not clamped and is negative behind the camera.
    float depth = view.z;
    if (std::fabs(depth) < MinDepth) depth = depth < 0 ? -MinDepth : MinDepth;
    const float halfHeight = depth * TanHalfFov();
    const float halfWidth = halfHeight * Aspect();
    return {0.5f + 0.5f * view.x / halfWidth, 0.5f + 0.5f * view.y / halfHeight, view.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    const Vec3 v = WorldToViewportPoint(world);
    return {v.x * static_cast<float>(Screen::Width()), v.y * static_cast<float>(Screen::Height()), v.z};
}

// Here z is the distance along the view axis, not along the line to the point.
Vec3 Camera::ViewportToWorldPoint(Vec3 viewport) const {
    const float tanHalf = TanHalfFov();
    const Vec3 view{(viewport.x * 2.0f - 1.0f) * tanHalf * Aspect() * viewport.z,
                    (viewport.y * 2.0f - 1.0f) * tanHalf * viewport.z, viewport.z};
    const Transform& t = GetTransform();
    return t.Position() + t.Rotation() * view;
}

Ray Camera::ViewportPointToRay(Vec2 viewportPoint) const {
    const Vec3 through = ViewportToWorldPoint({viewportPoint.x, viewportPoint.y, 1.0f});
    const Vec3 origin = GetTransform().Position();
    return {origin, (through - origin).Normalized()};
}

Ray Camera::ScreenPointToRay(Vec2 screenPoint) const {
    const int width = Screen::Width();
    const int height = Screen::Height();
    if (width <= 0 || height <= 0) return ViewportPointToRay({0.5f, 0.5f});
    return ViewportPointToRay(
        {screenPoint.x / static_cast<float>(width), screenPoint.y / static_cast<float>(height)});
}

namespace {
// In creation order, as a lookup of all cameras would find them.
std::vector<Camera*>& LiveCameras() {
    static std::vector<Camera*> cameras;
    return cameras;
}
}  // namespace

void Camera::OnCreate() {
    LiveCameras().push_back(this);
}

void Camera::OnDestroy() {
    std::erase(LiveCameras(), this);
}

// Also a camera whose world goes without destruction steps leaves the list.
Camera::~Camera() {
    std::erase(LiveCameras(), this);
}

// The first active camera tagged MainCamera wins whatever its depth; failing that, the lowest
// depth, with ties going to the earlier one. Null when no camera is active.
Camera* Camera::Main() {
    Camera* lowest = nullptr;
    for (Camera* camera : LiveCameras()) {
        if (camera->IsDestroyed() || !camera->GetSceneObject().ActiveInHierarchy()) continue;
        if (camera->GetSceneObject().CompareTag("MainCamera")) return camera;
        if (!lowest || camera->Depth() < lowest->Depth()) lowest = camera;
    }
    return lowest;
}
