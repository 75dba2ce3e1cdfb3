#include "game/camera/CameraFollow.h"

void CameraFollow::Describe(TypeBuilder<CameraFollow>& type) {
    type.Field("_playerScaleZoomCoef", &CameraFollow::_playerScaleZoomCoef);
}

REGISTER_COMPONENT(CameraFollow);
