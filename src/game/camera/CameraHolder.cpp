#include "game/camera/CameraHolder.h"

REGISTER_COMPONENT(CameraHolder);
