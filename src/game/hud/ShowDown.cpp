#include "game/hud/ShowDown.h"

#include "game/foundation/AnimController.h"
#include "platform/SceneObject.h"

void ShowDown::Describe(TypeBuilder<ShowDown>& type) {
    type.Field("_animController", &ShowDown::_animController).Required().TakesNoSteps();
}

void ShowDown::ComeAndGo() {
    GetSceneObject().SetActive(true);
    if (_animController) _animController->SetTrigger("Show");
}

REGISTER_COMPONENT(ShowDown);
