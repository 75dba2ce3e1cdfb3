/*
 * Runs one level from its creation to the result screen and the request for the next scene.
 * OnFrame hands over to the tutorial once, may start the level, and then advances the countdown;
 * the clock runs only after the player's first move has brought the state to Running. Meanwhile
 * characters join and leave a list kept sorted by fat, which gives the player's rank. The level
 * ends when time runs out, the player leaves the list, or the player is the last one in it. The
 * first outcome is final, and the result buttons then share a single level change request.
 */
#include "game/flow/LevelController.h"

#include "game/analytics/VelmoraAnalytics.h"
#include "game/characters/Character.h"
#include "game/characters/CharacterThemeProvider.h"
#include "game/characters/PlayerCharacter.h"
#include "game/flow/GameManager.h"
#include "game/food/FightArea.h"
#include "game/foundation/AnimController.h"
#include "game/hud/HatProgressView.h"
#include "game/hud/RankingView.h"
#include "game/hud/ShowDown.h"
#include "game/hud/TimerView.h"
#include "game/hud/UIManager.h"
#include "game/hud/View.h"
#include "game/hud/WinLoseView.h"
#include "game/opponents/AICharacter.h"
#include "game/progression/SkinManager.h"
#include "game/tutorial/MainTutorialManager.h"
#include "platform/Audio.h"
#include "platform/Haptics.h"
#include "platform/Math.h"
#include "platform/Registry.h"
#include "platform/Time.h"

using Velmora::Tracking::VelmoraAnalytics;

// ShowFailScreen is registered under the same string that EnterFailed passes to Invoke, so keep
// the two equal.
void LevelController::Describe(TypeBuilder<LevelController>& type) {
    type.Field("_fatalHitAnimController", &LevelController::_fatalHitAnimController)
        .Field("_autoStart", &LevelController::_autoStart)
        .Field("_isTutorialLevel", &LevelController::_isTutorialLevel)
        .Field("_levelTime", &LevelController::_levelTime)
        .Field("_aiOutOfSightFatCoef", &LevelController::_aiOutOfSightFatCoef)
        .Method("ShowFailScreen", &LevelController::ShowFailScreen);
}

// ---- steps ---------------------------------------------------------------------------------------

void LevelController::OnCreate() {
    for (FightArea* area : FindObjectsOfType<FightArea>(true)) _fightAreas.emplace_back(area);
    CharacterThemeProvider::Reset();
    // Puts the full time on the timer early. It does not count down until the state is Running.
    SetLevelTime(_levelTime);
    if (UIManager* ui = UIManager::Instance(); ui && ui->WinLoseView) {
        ui->WinLoseView->Event_BtnWinNextClick.Subscribe(this, &LevelController::OnBtnNextLevelClick);
        ui->WinLoseView->Event_BtnFailNextClick.Subscribe(this, &LevelController::OnBtnRestartLevelClick);
    }
    // The level record's difficulty replaces the described field value, which stays in use only
    // when there is no GameManager. The record is already chosen, because GameManager picks it
    // before it loads the scene.
    if (const GameManager* game = GameManager::Instance())
        _aiOutOfSightFatCoef = game->CurLevelLoadInfo().LevelDifficulty;
}

// The tutorial takes over at the top of the first frame step, once every object has had its
// before-first-frame step: the characters have their initial fat and are all registered.
void LevelController::OnFrame() {
    // The tutorial goes first so that it can act before an automatic start, and the countdown
    // comes last so that it sees state changes made earlier in this frame.
    if (!_isTutorialHandedOver) RunTutorialHandOver();
    if (_autoStart && !_isStarted) StartIt();
    UpdateCurrentState();
}

void LevelController::RunTutorialHandOver() {
    // Set before the early returns, so the hand-over is tried once even on a normal level or
    // without a tutorial manager.
    _isTutorialHandedOver = true;
    if (!_isTutorialLevel) return;
    MainTutorialManager* tutorial = MainTutorialManager::Instance();
    if (!tutorial) return;
    const GameManager* game = GameManager::Instance();
    if (game && game->IsTutorialDone())
        tutorial->StartMainLevel();
    else
        tutorial->ActivateIt();
}

// ---- the level's road ----------------------------------------------------------------------------

// A level already decided (the last tutorial opponent killed before the first move) stays decided.
void LevelController::StartIt() {
    if (_isStarted || _isLevelFinished) return;
    // Starting only arms the level: the finger hint appears and the controller waits for
    // Event_Move. Opponents and clock stay idle until OnPlayerMove.
    _isStarted = true;
    CharacterThemeProvider::Reset();
    if (PlayerCharacter* player = PlayerCharacter::Instance()) {
        player->Event_Move.Subscribe(this, &LevelController::OnPlayerMove);
        // Remembered so that OnPlayerMove unsubscribes from this same player and not from whatever
        // the singleton returns by then.
        _subscribedPlayer = player;
    }
    if (UIManager* ui = UIManager::Instance(); ui && ui->FingerMoveView) ui->FingerMoveView->Show();
}

// Runs for one move only. It drops its own subscription first, since a later move would otherwise
// enter Start again and reset the clock.
void LevelController::OnPlayerMove() {
    if (PlayerCharacter* player = _subscribedPlayer.Get())
        player->Event_Move.Unsubscribe(this, &LevelController::OnPlayerMove);
    _subscribedPlayer.Reset();
    // The level can be decided between StartIt and the first move; going on would replace Done
    // with a running level.
    if (_isLevelFinished) return;
    StartState(LevelState::Start);
}

// The state is stored before the enter method runs, because those methods call StartState again.
// The inner call has the last word: Start ends as Running, and Success and Failed end as Done
// before this returns.
void LevelController::StartState(LevelState state) {
    _state = state;
    switch (state) {
        case LevelState::Start:
            EnterStart();
            break;
        case LevelState::Success:
            EnterSuccess();
            break;
        case LevelState::Failed:
            EnterFailed();
            break;
        case LevelState::NotStarted:
        case LevelState::Running:
        case LevelState::Done:
            break;
    }
}

void LevelController::EnterStart() {
    VelmoraAnalytics::TrackProgress(VelmoraAnalytics::ProgressEvent::Start, TrackedLevelNumber(), "", "");
    SetGameRunUIViewsAreVisible(true);
    if (UIManager* ui = UIManager::Instance(); ui && ui->FingerMoveView) ui->FingerMoveView->Hide();
    SetLevelTime(_levelTime);
    _isLevelStarted = true;
    // Walks by index, so no iterator is held while opponents start. The cast gives null for the
    // player and for empty entries, which are skipped.
    for (size_t i = 0; i < _aliveChars.size(); ++i)
        if (auto* opponent = dynamic_cast<AICharacter*>(_aliveChars[i].Get())) opponent->StartAI();
    SortCharsList();
    StartState(LevelState::Running);
}

void LevelController::EnterSuccess() {
    VelmoraAnalytics::TrackProgress(VelmoraAnalytics::ProgressEvent::Complete, TrackedLevelNumber(), "", "");
    const PlayerCharacter* player = PlayerCharacter::Instance();
    const int fat = player ? Mathf::TruncToInt(player->CurrentFatAmount()) : 0;
    // The list index counts from 0 and the screen's rank from 1, so index 0 is shown as rank 1.
    // Fat is cut to whole units: 57.9 shows as 57.
    if (UIManager* ui = UIManager::Instance(); ui && ui->WinLoseView)
        ui->WinLoseView->ShowSuccess(GetPlayerIndexInCharsList() + 1, fat);
    SetGameRunUIViewsAreVisible(false);
    StartState(LevelState::Done);
    Haptics::Pulse(HapticKind::MediumImpact);
    Audio::Play("yay");
    Audio::Play("confetti");
}

void LevelController::EnterFailed() {
    const PlayerCharacter* player = PlayerCharacter::Instance();
    // A killed player gets the fatal hit animation first and the fail screen after a delay. Losing
    // on rank, or having no player at all, shows the screen at once. In both cases the state is
    // Done immediately, so the clock stops during the delay.
    if (player && player->IsDead()) {
        VelmoraAnalytics::TrackProgress(VelmoraAnalytics::ProgressEvent::Fail, TrackedLevelNumber(), "Killed",
                                        "");
        if (_fatalHitAnimController) _fatalHitAnimController->SetTrigger("ComeAndGo");
        Invoke(&LevelController::ShowFailScreen, ShowFailScreenDelay, "ShowFailScreen");
    } else {
        VelmoraAnalytics::TrackProgress(VelmoraAnalytics::ProgressEvent::Fail, TrackedLevelNumber(),
                                        "Ranking", "");
        ShowFailScreen();
    }
    SetGameRunUIViewsAreVisible(false);
    StartState(LevelState::Done);
    Haptics::Pulse(HapticKind::RigidImpact);
    Audio::Play("nay");
    Audio::Play("deflate");
    Audio::Play("whistle");
    Audio::Play("hit");
}

void LevelController::UpdateCurrentState() {
    if (_state != LevelState::Running) return;
    SetLevelTime(_levelTimeCounter - Time::DeltaTime());
    // Checked before the time-out below, so one long frame that crosses both limits still starts
    // the showdown before the result.
    if (!_isShowDownActive && _levelTimeCounter <= ShowDownStartTime) StartShowDown();
    if (_levelTimeCounter > 0.0f) return;
    // MaxIndexToBeWinner is inclusive and counts from 0: a value of 2 would let the top three win.
    // An unlisted player has index -1 and fails.
    const int index = GetPlayerIndexInCharsList();
    if (index >= 0 && index <= MaxIndexToBeWinner)
        SetLevelSuccess();
    else
        SetLevelFail();
}

void LevelController::SetLevelTime(float time) {
    // Never stores a negative time: 0.01 left minus a frame of 0.02 becomes 0, and the level is
    // decided in that same frame.
    _levelTimeCounter = time > 0.0f ? time : 0.0f;
    if (UIManager* ui = UIManager::Instance(); ui && ui->TimerView) ui->TimerView->SetTime(_levelTimeCounter);
}

void LevelController::StartShowDown() {
    if (_isShowDownActive) return;
    _isShowDownActive = true;  // listeners read it while the event runs
    Event_ShowDownStart.Raise();
    if (UIManager* ui = UIManager::Instance(); ui && ui->ShowDown) ui->ShowDown->ComeAndGo();
    Audio::Play("airhorn");
    Audio::Play("crowd");
}

// Listeners of the finish run after the result screen was asked for, with the state already Done.
void LevelController::SetLevelSuccess() {
    if (_isLevelFinished) return;
    // Set before the state changes, so that any finish attempt made while the result is being
    // shown or announced returns early.
    _isLevelFinished = true;
    StartState(LevelState::Success);
    Event_LevelFinish.Raise(true);
}

void LevelController::SetLevelFail() {
    if (_isLevelFinished) return;
    _isLevelFinished = true;
    StartState(LevelState::Failed);
    Event_LevelFinish.Raise(false);
}

// A dead player is no longer listed, so its rank reads 0 and the screen shows the death message.
void LevelController::ShowFailScreen() {
    const PlayerCharacter* player = PlayerCharacter::Instance();
    if (UIManager* ui = UIManager::Instance(); ui && ui->WinLoseView)
        ui->WinLoseView->ShowFail(GetPlayerIndexInCharsList() + 1, player && player->IsDead());
}

void LevelController::SetGameRunUIViewsAreVisible(bool visible) {
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    View* timer = ui->TimerView.Get();
    View* ranking = ui->RankingView.Get();
    if (visible) {
        if (timer) timer->Show();
        if (ranking) ranking->Show();
    } else {
        if (timer) timer->Hide();
        if (ranking) ranking->Hide();
    }
}

// The tutorial level reports level 1, the first normal level 2.
int LevelController::TrackedLevelNumber() const {
    const GameManager* game = GameManager::Instance();
    return (game ? game->CurrentLevelLogicalIndex() : 0) + 1;
}

// ---- ranking list --------------------------------------------------------------------------------

int LevelController::IndexOf(const Character* character) const {
    for (size_t i = 0; i < _aliveChars.size(); ++i)
        if (_aliveChars[i].Get() == character) return static_cast<int>(i);
    return -1;
}

void LevelController::AddCharacterToList(Character* character) {
    // Adding twice is harmless: the second call returns before subscribing, so each listed
    // character has one fat subscription.
    if (!character || IndexOf(character) >= 0) return;
    _aliveChars.emplace_back(character);
    SortCharsList();
    character->Event_CurrentFatChange.Subscribe(this, &LevelController::OnCharacterFatChange);
}

// These rules hold in every state, also before the level has started.
void LevelController::RemoveCharacterFromList(Character* character) {
    const int index = IndexOf(character);
    if (index < 0) return;
    // The character leaves the list before the outcome is decided. A dead player therefore has no
    // rank on the fail screen, and a last survivor is ranked first.
    _aliveChars.erase(_aliveChars.begin() + index);
    SortCharsList();
    character->Event_CurrentFatChange.Unsubscribe(this, &LevelController::OnCharacterFatChange);
    // After the finish the list is still kept up to date, but the result can no longer change.
    if (_isLevelFinished) return;
    if (character->IsPlayer()) {
        SetLevelFail();
    } else if (_aliveChars.size() == 1 && _aliveChars[0]->IsPlayer()) {
        SetLevelSuccess();
    }
}

// Heaviest first. An insertion sort that moves a character only past strictly lighter ones: equal
// fats keep their order (rows do not flicker), and re-sorting on every fat change allocates
// nothing. Characters destroyed without dying (their scene going) drop out.
void LevelController::SortCharsList() {
    // Must come first, since the loops below dereference every entry.
    std::erase_if(_aliveChars, [](const Ref<Character>& c) { return !c; });
    for (size_t i = 1; i < _aliveChars.size(); ++i) {
        // A copy is needed because the shifting overwrites slot i. With fats 50, 40, 60, the 60 is
        // lifted out, 40 and then 50 move down one slot, and it lands in front: 60, 50, 40.
        const Ref<Character> moving = _aliveChars[i];
        const float fat = moving->CurrentFatAmount();
        size_t j = i;
        for (; j > 0 && fat > _aliveChars[j - 1]->CurrentFatAmount(); --j)
            _aliveChars[j] = _aliveChars[j - 1];
        _aliveChars[j] = moving;
    }
    // Raised on every call, even when the order did not change, so listeners also learn of new fat
    // values and removed characters.
    Event_SortedCharsListUpdated.Raise();
}

void LevelController::OnCharacterFatChange(Character*, float) {
    SortCharsList();
}

// Counts from 0 and returns -1 when the player is not listed. Callers that add 1 for display rely
// on this to get 0 for no rank.
int LevelController::GetPlayerIndexInCharsList() const {
    for (size_t i = 0; i < _aliveChars.size(); ++i)
        if (_aliveChars[i] && _aliveChars[i]->IsPlayer()) return static_cast<int>(i);
    return -1;
}

// ---- result buttons ------------------------------------------------------------------------------

// Only the first press of a result button counts: two fingers in one frame, or a press in the
// frame before the scene goes, must not skip a level or load one twice.
bool LevelController::TakeLevelChangeRequest() {
    // Shared by the next and restart buttons, so pressing one also blocks the other. Nothing here
    // clears the flag again.
    if (_isLevelChangeRequested) return false;
    _isLevelChangeRequested = true;
    return true;
}

void LevelController::OnBtnNextLevelClick() {
    if (!TakeLevelChangeRequest()) return;
    SkinManager* skins = SkinManager::Instance();
    UIManager* ui = UIManager::Instance();
    HatProgressView* hatView = ui ? ui->HatProgressView.Get() : nullptr;
    // With no new hat to work towards, or no view to show it in, the next level loads directly.
    // Otherwise loading waits for the claim button in the hat view.
    if (!skins || !skins->IsAnyNewHatAvailable() || !hatView) {
        if (GameManager* game = GameManager::Instance()) game->LoadNextLevel();
        return;
    }
    if (ui->WinLoseView) ui->WinLoseView->Hide();
    hatView->Show();
    // The view receives the progress as it stands before this win plus the step to add. The stored
    // progress moves only when Event_ProgressDone arrives.
    hatView->Init(skins->GetNextHatInfo(), skins->NextHatProgressPercent(), skins->GetNextHatProgressStep());
    hatView->Event_ProgressDone.Subscribe(this, &LevelController::OnHatUnlockProgressDone);
    hatView->Event_BtnClaimClick.Subscribe(this, &LevelController::OnHatProgressViewBtnClaimClick);
}

// The flag is not consulted: the progression itself decides whether the hat is unlocked.
void LevelController::OnHatUnlockProgressDone(bool) {
    // Unsubscribing before the increase makes one win count for one step, even if the view reports
    // again.
    if (UIManager* ui = UIManager::Instance(); ui && ui->HatProgressView)
        ui->HatProgressView->Event_ProgressDone.Unsubscribe(this, &LevelController::OnHatUnlockProgressDone);
    if (SkinManager* skins = SkinManager::Instance()) skins->IncreaseNextHatProgress();
}

// Does not ask TakeLevelChangeRequest: the next button already took the only request, so asking
// again would be refused and the next level would not load.
void LevelController::OnHatProgressViewBtnClaimClick() {
    if (UIManager* ui = UIManager::Instance(); ui && ui->HatProgressView)
        ui->HatProgressView->Event_BtnClaimClick.Unsubscribe(
            this, &LevelController::OnHatProgressViewBtnClaimClick);
    if (GameManager* game = GameManager::Instance()) game->LoadNextLevel();
}

void LevelController::OnBtnRestartLevelClick() {
    if (!TakeLevelChangeRequest()) return;
    // A restart keeps the logical index, so the retry plays the same level record.
    if (GameManager* game = GameManager::Instance()) game->RestartCurrentLevel();
}

REGISTER_COMPONENT(LevelController);
