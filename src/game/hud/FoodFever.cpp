/*
 * Registers a Banner component that adds no fields and takes no steps.
 */
#include "game/hud/FoodFever.h"

#include "platform/Registry.h"

void FoodFever::Describe(TypeBuilder<FoodFever>& type) {
    type.Base<Banner>().TakesNoSteps();
}

REGISTER_COMPONENT(FoodFever);
