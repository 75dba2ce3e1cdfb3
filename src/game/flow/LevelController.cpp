#include "game/flow/LevelController.h"

#include <algorithm>

#include "game/characters/Character.h"

void LevelController::Describe(TypeBuilder<LevelController>&) {}

int LevelController::IndexOf(const Character* character) const {
    for (size_t i = 0; i < _aliveChars.size(); ++i)
        if (_aliveChars[i].Get() == character) return static_cast<int>(i);
    return -1;
}

void LevelController::AddCharacterToList(Character* character) {
    if (!character || IndexOf(character) >= 0) return;
    _aliveChars.emplace_back(character);
    SortCharsList();
    character->Event_CurrentFatChange.Subscribe(this, &LevelController::OnCharacterFatChange);
}

void LevelController::RemoveCharacterFromList(Character* character) {
    const int index = IndexOf(character);
    if (index < 0) return;
    _aliveChars.erase(_aliveChars.begin() + index);
    SortCharsList();
    character->Event_CurrentFatChange.Unsubscribe(this, &LevelController::OnCharacterFatChange);
    if (_isLevelFinished) return;
    if (character->IsPlayer()) {
        SetLevelFail();
    } else if (_aliveChars.size() == 1 && _aliveChars[0]->IsPlayer()) {
        SetLevelSuccess();
    }
}

// Heaviest first; equal fat has no defined order.
void LevelController::SortCharsList() {
    std::erase_if(_aliveChars, [](const Ref<Character>& c) { return !c; });
    std::sort(_aliveChars.begin(), _aliveChars.end(), [](const Ref<Character>& a, const Ref<Character>& b) {
        return b->CurrentFatAmount() < a->CurrentFatAmount();
    });
    Event_SortedCharsListUpdated.Raise();
}

void LevelController::OnCharacterFatChange(Character*, float) {
    SortCharsList();
}

int LevelController::GetPlayerIndexInCharsList() const {
    for (size_t i = 0; i < _aliveChars.size(); ++i)
        if (_aliveChars[i] && _aliveChars[i]->IsPlayer()) return static_cast<int>(i);
    return -1;
}

void LevelController::StartShowDown() {
    if (_isShowDownActive) return;
    _isShowDownActive = true;  // listeners read it while the event runs
    Event_ShowDownStart.Raise();
}

void LevelController::SetLevelSuccess() {
    if (_isLevelFinished) return;
    _isLevelFinished = true;
    Event_LevelFinish.Raise(true);
}

void LevelController::SetLevelFail() {
    if (_isLevelFinished) return;
    _isLevelFinished = true;
    Event_LevelFinish.Raise(false);
}

REGISTER_COMPONENT(LevelController);
