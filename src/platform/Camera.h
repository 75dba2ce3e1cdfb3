#pragma once
#include "platform/Math.h"
#include "platform/RegistryFwd.h"

// A half-line in world space; `direction` has unit length.
struct Ray {
    Vec3 origin;
    Vec3 direction;
    Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

// A perspective camera looking along its object's +z, with its up along the object's +y, over
// the whole screen (its aspect is the screen's).
//
// View coordinates: x and y run 0..1 over the visible screen from its lower-left corner, z is the
// distance in front of the camera along its view axis. A point behind the camera comes out with
// a negative z (and x and y mirrored through the centre), so callers test z before trusting x
// and y; a point in the camera's own plane is treated as a hair in front of or behind it, which
// keeps the result finite.
class Camera final : public Component {
public:
    static void Describe(TypeBuilder<Camera>& type);

    // Degrees across the screen's height; with `FitsShorterSide`, across its shorter side.
    float FieldOfView() const { return _fieldOfView; }
    void SetFieldOfView(float degrees) { _fieldOfView = degrees; }
    // On a screen taller than wide the field of view then spans the width, so a phone held
    // upright sees as wide as one held sideways sees high.
    bool FitsShorterSide() const { return _fitShorterSide; }
    void SetFitsShorterSide(bool fits) { _fitShorterSide = fits; }
    // The angle the picture spans vertically on a screen of this width over height.
    float VerticalFieldOfView(float aspect) const;
    float NearClipPlane() const { return _nearClipPlane; }
    void SetNearClipPlane(float distance) { _nearClipPlane = distance; }
    float FarClipPlane() const { return _farClipPlane; }
    void SetFarClipPlane(float distance) { _farClipPlane = distance; }
    // Cameras draw in order of depth, lower first.
    int Depth() const { return _depth; }
    void SetDepth(int depth) { _depth = depth; }
    // Width over height of the screen (1 while the screen has no area).
    float Aspect() const;

    Vec3 WorldToViewportPoint(Vec3 world) const;
    // Pixels from the lower-left corner of the screen; z as for view coordinates.
    Vec3 WorldToScreenPoint(Vec3 world) const;
    // The world point at view coordinates (x, y) and distance z in front of the camera.
    Vec3 ViewportToWorldPoint(Vec3 viewport) const;
    // From the camera through the screen point.
    Ray ScreenPointToRay(Vec2 screenPoint) const;
    Ray ViewportPointToRay(Vec2 viewportPoint) const;

    // The camera the game is drawn through: the active camera tagged "MainCamera", else the
    // active camera with the lowest depth; null when there is none.
    static Camera* Main();

    ~Camera() override;

protected:
    // Live cameras are listed, so finding the main one scans cameras, not every component.
    void OnCreate() override;
    void OnDestroy() override;

private:
    float TanHalfFov() const;

    float _fieldOfView = 60.0f;
    bool _fitShorterSide = false;
    float _nearClipPlane = 0.3f;
    float _farClipPlane = 1000.0f;
    int _depth = 0;
};
