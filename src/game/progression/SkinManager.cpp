#include "game/progression/SkinManager.h"

#include <algorithm>
#include <climits>

#include "game/progression/HatInfo.h"
#include "platform/Store.h"

void SkinManager::Describe(TypeBuilder<SkinManager>& type) {
    // A step of 0 or less would never reach the next hat (and the progress screen divides by it).
    type.Field("_normalHatProgressStep", &SkinManager::_normalHatProgressStep)
        .Range(1, INT_MAX)
        .Field("_specialHatProgressStep", &SkinManager::_specialHatProgressStep)
        .Range(1, INT_MAX)
        .Field("_hatInfos", &SkinManager::_hatInfos)
        .TakesNoSteps();
}

// A damaged store never gives a negative index; a progress already at 100 or more means the game
// stopped between the unlock's writes, so the unlock is finished now.
void SkinManager::OnCreate() {
    _currentHatIndex = std::max(Store::GetInt(IO_CurrentHatIndex, 0), 0);
    _nextHatProgressPercent = std::max(Store::GetInt(IO_NextHatProgressPercent, 0), 0);
    if (_nextHatProgressPercent >= FullProgressPercent) UnlockNextHat();
}

// Written as index + 1 < size so that an empty list never wraps around.
bool SkinManager::IsAnyNewHatAvailable() const {
    return static_cast<size_t>(_currentHatIndex) + 1 < _hatInfos.size();
}

HatInfo* SkinManager::GetCurrentHatInfo() const {
    if (static_cast<size_t>(_currentHatIndex) >= _hatInfos.size()) return nullptr;
    return _hatInfos[static_cast<size_t>(_currentHatIndex)].Get();
}

HatInfo* SkinManager::GetNextHatInfo() const {
    if (!IsAnyNewHatAvailable()) return nullptr;
    return _hatInfos[static_cast<size_t>(_currentHatIndex) + 1].Get();
}

int SkinManager::GetNextHatProgressStep() const {
    const HatInfo* next = GetNextHatInfo();
    return next && next->IsSpecialHat ? _specialHatProgressStep : _normalHatProgressStep;
}

void SkinManager::IncreaseNextHatProgress() {
    _nextHatProgressPercent += GetNextHatProgressStep();
    IO_SaveNextHatProgressPercent();
    if (_nextHatProgressPercent >= FullProgressPercent) UnlockNextHat();
}

// The index is stored before the progress goes back to 0: a stop between the two writes leaves a
// full progress behind, which the next start completes.
void SkinManager::UnlockNextHat() {
    if (!IsAnyNewHatAvailable()) return;
    ++_currentHatIndex;
    IO_SaveCurrentHatIndex();
    _nextHatProgressPercent = 0;
    IO_SaveNextHatProgressPercent();
    Event_HatUnlocked.Raise(GetCurrentHatInfo());
}

void SkinManager::IO_SaveCurrentHatIndex() {
    Store::SetInt(IO_CurrentHatIndex, _currentHatIndex);
}

void SkinManager::IO_SaveNextHatProgressPercent() {
    Store::SetInt(IO_NextHatProgressPercent, _nextHatProgressPercent);
}

REGISTER_COMPONENT(SkinManager);
