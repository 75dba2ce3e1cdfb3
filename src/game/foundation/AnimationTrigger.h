#pragma once
#include <string>

#include "platform/Animation.h"
#include "platform/RegistryFwd.h"

// Fires one trigger on an animator when its object is created (a screen that plays its intro).
class AnimationTrigger final : public Component {
public:
    static void Describe(TypeBuilder<AnimationTrigger>& type);

    Ref<Animator> animator;
    std::string trigger;

protected:
    void OnCreate() override;
};
