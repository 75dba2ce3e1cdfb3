#include "game/tutorial/MainTutorialManager.h"

#include "game/flow/LevelController.h"

void MainTutorialManager::Describe(TypeBuilder<MainTutorialManager>&) {}

void MainTutorialManager::ActivateIt() {
    if (_isActivated) return;
    _isActivated = true;
}

void MainTutorialManager::StartMainLevel() {
    if (LevelController* level = LevelController::Instance()) level->StartIt();
}

REGISTER_COMPONENT(MainTutorialManager);
