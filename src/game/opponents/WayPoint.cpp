/*
 * Registers a marker without steps; AICharacter reads its transform.
 */
#include "game/opponents/WayPoint.h"

#include "platform/Registry.h"

void WayPoint::Describe(TypeBuilder<WayPoint>& type) {
    type.TakesNoSteps();
}

REGISTER_COMPONENT(WayPoint);
