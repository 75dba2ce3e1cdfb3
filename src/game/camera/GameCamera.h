#pragma once
#include "platform/Camera.h"
#include "platform/RegistryFwd.h"
#include "platform/World.h"

// Holds the main game camera, through which characters are judged on or off screen and labels are placed.
class GameCamera final : public Component, public Singleton<GameCamera> {
public:
    static void Describe(TypeBuilder<GameCamera>& type);
    ::Camera* Camera() const { return _camera.Get(); }

    // How far off screen, in view sizes, a point at or behind the camera is put.
    static constexpr float BehindCameraViewDistance = 10.0f;
    // View coordinates of a world point (z: depth in front of the camera). The projection mirrors
    // a point at or behind the camera through the screen centre; such a point is put instead far
    // off screen on the side where it really lies, with its depth kept. Without a camera every
    // point is at the centre of the view.
    Vec3 ViewportPoint(Vec3 world) const;
    // The same through the scene's game camera, wherever it is asked from.
    static Vec3 ViewportPointOf(Vec3 world);

private:
    Ref<::Camera> _camera;
};
