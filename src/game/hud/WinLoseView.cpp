/*
 * Shows the end of a level as won or lost and turns presses of its two buttons into public events,
 * leaving what follows to the listeners. ShowSuccess and ShowFail each activate the view, then
 * their own root, then trigger the matching animation if there is a controller.
 */
#include "game/hud/WinLoseView.h"

#include <string>

#include "game/foundation/AnimController.h"
#include "game/hud/RankingView.h"
#include "platform/Button.h"
#include "platform/Registry.h"
#include "platform/SceneObject.h"
#include "platform/Text.h"

void WinLoseView::Describe(TypeBuilder<WinLoseView>& type) {
    type.Base<View>()
        .Field("_winRoot", &WinLoseView::_winRoot)
        .Required()
        .Field("_loseRoot", &WinLoseView::_loseRoot)
        .Required()
        .Field("_btnWinNext", &WinLoseView::_btnWinNext)
        .Required()
        .Field("_btnFailNext", &WinLoseView::_btnFailNext)
        .Required()
        .Field("_txtWin", &WinLoseView::_txtWin)
        .Required()
        .Field("_txtLose", &WinLoseView::_txtLose)
        .Required()
        .Field("_animController", &WinLoseView::_animController)
        .Field("_rankingView", &WinLoseView::_rankingView)
        .Required()
        .TakesNoSteps();
}

// Every press is passed on; the screen never disables its buttons.
void WinLoseView::OnCreate() {
    // Both buttons are used without a check, so they must be set before this runs.
    _btnWinNext->Event_OnClick.Subscribe(this, &WinLoseView::OnBtnWinNext);
    _btnFailNext->Event_OnClick.Subscribe(this, &WinLoseView::OnBtnFailNext);
}

void WinLoseView::OnBtnWinNext() {
    Event_BtnWinNextClick.Raise();
}

void WinLoseView::OnBtnFailNext() {
    Event_BtnFailNextClick.Raise();
}

void WinLoseView::ShowSuccess(int rank, int fatAmount) {
    Show();
    _winRoot->SetActive(true);
    if (_animController) _animController->SetTrigger("Win");
    _txtWin->SetText("Nice! You finished rank #" + std::to_string(rank) + " with " +
                     std::to_string(fatAmount) + "kg weight.");
    // Besides activating the ranking, this fills its rows from the level at once.
    _rankingView->Show();
}

// A killed player reads why; a player beaten on rank sees the ranking instead. The rank sentence
// is written into the hidden text as well, where it stays unseen.
void WinLoseView::ShowFail(int rank, bool isDead) {
    Show();
    _loseRoot->SetActive(true);
    if (_animController) _animController->SetTrigger("Lose");
    // Set in both directions, so the text is also hidden when the player lost on rank alone.
    _txtLose->GetSceneObject().SetActive(isDead);
    if (isDead) {
        _txtLose->SetText(DeathMessage);
        // Leaves before the rank is used, so the 0 passed for a dead player is never displayed and
        // the ranking is not shown from here.
        return;
    }
    _txtLose->SetText("You couldn't made in top 3 ranks. Your rank was #" + std::to_string(rank));
    _rankingView->Show();
}

REGISTER_COMPONENT(WinLoseView);
