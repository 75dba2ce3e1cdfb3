#pragma once
#include "platform/Camera.h"
#include "platform/RegistryFwd.h"
#include "platform/World.h"

// Holds the second camera that draws the character labels (scene wiring only).
class CharUICamera final : public Component, public Singleton<CharUICamera> {
public:
    static void Describe(TypeBuilder<CharUICamera>& type);
    ::Camera* Camera() const { return _camera.Get(); }

private:
    Ref<::Camera> _camera;
};
