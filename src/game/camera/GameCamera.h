#pragma once
#include "platform/Camera.h"
#include "platform/Reflection.h"
#include "platform/World.h"

// Holds the main game camera, through which characters are judged on or off screen and labels are placed.
class GameCamera final : public Component, public Singleton<GameCamera> {
public:
    static void Describe(TypeBuilder<GameCamera>& type);
    ::Camera* Camera() const { return _camera.Get(); }

private:
    Ref<::Camera> _camera;
};
