#include "game/opponents/LevelGroupAI.h"

REGISTER_COMPONENT(LevelGroupAI);
