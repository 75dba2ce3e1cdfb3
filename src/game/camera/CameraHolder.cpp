/*
 * Registers a component that has no fields and takes no steps.
 */
#include "game/camera/CameraHolder.h"

#include "platform/Registry.h"

void CameraHolder::Describe(TypeBuilder<CameraHolder>& type) {
    type.TakesNoSteps();
}

REGISTER_COMPONENT(CameraHolder);
