/*
 * Describes and registers the HUD's directory of views. Its fields are bound by name, and it takes
 * no steps of its own.
 */
#include "game/hud/UIManager.h"

#include "game/hud/FoodFever.h"
#include "game/hud/HatProgressView.h"
#include "game/hud/RankingView.h"
#include "game/hud/ShowDown.h"
#include "game/hud/TimerView.h"
#include "game/hud/View.h"
#include "game/hud/WinLoseView.h"
#include "platform/Registry.h"

void UIManager::Describe(TypeBuilder<UIManager>& type) {
    // Qualified with the class, each name means the member, even where a global type is spelled
    // the same.
    type.Field("CharUIRootTr", &UIManager::CharUIRootTr)
        .Field("FoodFever", &UIManager::FoodFever)
        .Field("TimerView", &UIManager::TimerView)
        .Field("RankingView", &UIManager::RankingView)
        .Field("WinLoseView", &UIManager::WinLoseView)
        .Field("FingerMoveView", &UIManager::FingerMoveView)
        .Field("ShowDown", &UIManager::ShowDown)
        .Field("LogView", &UIManager::LogView)
        .Field("HatProgressView", &UIManager::HatProgressView)
        .TakesNoSteps();
}

REGISTER_COMPONENT(UIManager);
