/*
 * Registers the showdown banner; its behaviour comes from Banner.
 */
#include "game/hud/ShowDown.h"

#include "platform/Registry.h"

void ShowDown::Describe(TypeBuilder<ShowDown>& type) {
    type.Base<Banner>().TakesNoSteps();
}

REGISTER_COMPONENT(ShowDown);
