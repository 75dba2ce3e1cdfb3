#include "game/food/FightArea.h"

void FightArea::Describe(TypeBuilder<FightArea>&) {}

REGISTER_COMPONENT(FightArea);
