/*
 * Registers a step-free component whose one scene field names a camera.
 */
#include "game/camera/CharUICamera.h"

#include "platform/Registry.h"

REGISTER_COMPONENT(CharUICamera);

void CharUICamera::Describe(TypeBuilder<CharUICamera>& type) {
    type.TakesNoSteps().Field("_camera", &CharUICamera::_camera);
}
