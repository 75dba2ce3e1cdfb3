#pragma once
#include "platform/RegistryFwd.h"

// Marks the object that carries the game camera under the rig (scene wiring only).
class CameraHolder final : public Component {
public:
    static void Describe(TypeBuilder<CameraHolder>& type);
};
