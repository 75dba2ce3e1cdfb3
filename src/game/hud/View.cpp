#include "game/hud/View.h"

void View::Describe(TypeBuilder<View>&) {}

REGISTER_COMPONENT(View);
