/*
 * Registers the base view, which describes no fields itself.
 */
#include "game/hud/View.h"

#include "platform/Registry.h"

void View::Describe(TypeBuilder<View>&) {}

REGISTER_COMPONENT(View);
