#include "game/camera/GameCamera.h"

REGISTER_COMPONENT(GameCamera);

void GameCamera::Describe(TypeBuilder<GameCamera>& type) {
    type.TakesNoSteps().Field("_camera", &GameCamera::_camera);
}
