/*
 * Plays the banner on request and takes it down when the level ends, learning of the end through a
 * subscription made on the first play that finds a level.
 */
#include "game/hud/Banner.h"

#include "game/flow/LevelController.h"
#include "game/foundation/AnimController.h"
#include "platform/Animation.h"
#include "platform/Registry.h"
#include "platform/SceneObject.h"

void Banner::Describe(TypeBuilder<Banner>& type) {
    type.Field("_animController", &Banner::_animController).Required().TakesNoSteps();
}

namespace {
constexpr int ShowTrigger = Animator::StringToHash("Show");
}

void Banner::ComeAndGo() {
    LevelController* level = LevelController::Instance();
    if (level && level->IsLevelFinished()) return;
    // The flag keeps repeated plays from subscribing again; played without a level, the banner
    // still shows and tries to subscribe next time.
    if (level && !_listensToLevel) {
        level->Event_LevelFinish.Subscribe(this, &Banner::OnLevelFinish);
        _listensToLevel = true;
    }
    GetSceneObject().SetActive(true);
    if (_animController) _animController->SetTrigger(ShowTrigger);
}

void Banner::OnLevelFinish(bool) {
    GetSceneObject().SetActive(false);
}

REGISTER_COMPONENT(Banner);
