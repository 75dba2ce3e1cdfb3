#include "game/hud/FoodFever.h"

#include "game/foundation/AnimController.h"
#include "platform/Animation.h"
#include "platform/SceneObject.h"

void FoodFever::Describe(TypeBuilder<FoodFever>& type) {
    type.Field("_animController", &FoodFever::_animController).Required();
}

void FoodFever::ComeAndGo() {
    static const int showId = Animator::StringToHash("Show");
    GetSceneObject().SetActive(true);
    if (_animController) _animController->SetTrigger(showId);
}

REGISTER_COMPONENT(FoodFever);
