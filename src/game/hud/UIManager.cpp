#include "game/hud/UIManager.h"

#include "game/hud/FoodFever.h"

void UIManager::Describe(TypeBuilder<UIManager>& type) {
    type.Field("CharUIRootTr", &UIManager::CharUIRootTr).Field("FoodFever", &UIManager::FoodFever);
}

REGISTER_COMPONENT(UIManager);
