#pragma once
#include "game/hud/View.h"
#include "platform/Event.h"

class AnimController;
class Button;
class RankingView;
class SceneObject;
class Text;

// The end-of-level screen, in its win form or its lose form, with one button each.
class WinLoseView final : public View {
public:
    static void Describe(TypeBuilder<WinLoseView>& type);

    using Deleg_OnBtnClick = Event<>;
    Deleg_OnBtnClick Event_BtnWinNextClick;
    Deleg_OnBtnClick Event_BtnFailNextClick;

    static constexpr const char* DeathMessage = "Don't run into\nbigger enemies";

    // `rank` is 1-based; `fatAmount` the player's whole kilograms.
    void ShowSuccess(int rank, int fatAmount);
    // `rank` is 1-based, 0 for a dead player.
    void ShowFail(int rank, bool isDead);

protected:
    void OnCreate() override;

private:
    void OnBtnWinNext();
    void OnBtnFailNext();

    Ref<SceneObject> _winRoot;
    Ref<SceneObject> _loseRoot;
    Ref<Button> _btnWinNext;
    Ref<Button> _btnFailNext;
    Ref<Text> _txtWin;
    Ref<Text> _txtLose;
    Ref<AnimController> _animController;
    Ref<RankingView> _rankingView;
};
