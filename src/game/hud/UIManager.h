/*
 * Gathers references to the level's views, and one transform, in a single component that other
 * code can reach as a singleton.
 */
#pragma once
#include "platform/RegistryFwd.h"
#include "platform/Transform.h"
#include "platform/World.h"

class FoodFever;
class HatProgressView;
class RankingView;
class ShowDown;
class TimerView;
class View;
class WinLoseView;

// The level scene's registry of its UI pieces.
class UIManager final : public Component, public Singleton<UIManager> {
public:
    static void Describe(TypeBuilder<UIManager>& type);

    Ref<Transform> CharUIRootTr;
    // The leading :: names the global class, because the member has the same name inside this
    // class.
    Ref<::FoodFever> FoodFever;
    Ref<::TimerView> TimerView;
    Ref<::RankingView> RankingView;
    Ref<::WinLoseView> WinLoseView;
    Ref<View> FingerMoveView;
    Ref<::ShowDown> ShowDown;
    Ref<View> LogView;
    Ref<::HatProgressView> HatProgressView;
};
