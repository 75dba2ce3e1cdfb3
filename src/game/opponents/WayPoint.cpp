#include "game/opponents/WayPoint.h"

REGISTER_COMPONENT(WayPoint);
