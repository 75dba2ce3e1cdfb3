#include "game/progression/SkinManager.h"

#include <algorithm>

#include "game/progression/HatInfo.h"
#include "platform/Registry.h"
#include "platform/Store.h"

void SkinManager::Describe(TypeBuilder<SkinManager>& type) {
    // A step of 0 or less would never reach the next hat (and the progress screen divides by it);
    // one above 100 earns no more than 100 and would overflow the sum.
    type.Field("_normalHatProgressStep", &SkinManager::_normalHatProgressStep)
        .Range(1, FullProgressPercent)
        .Field("_specialHatProgressStep", &SkinManager::_specialHatProgressStep)
        .Range(1, FullProgressPercent)
        .Field("_hatInfos", &SkinManager::_hatInfos)
        .TakesNoSteps();
}

// A damaged store never gives a negative index. A progress already at 100 or more is left by
// earlier versions, which saved the unlock's values one by one: the unlock is finished now. This
// version saves an unlock in one go, so it never leaves such a progress behind.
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

// The progress and the unlock it completes are saved together: a game stopped at any moment keeps
// either the win before it or the hat after it, never half of the unlock. Listeners hear of the
// hat once it is saved.
void SkinManager::IncreaseNextHatProgress() {
    bool unlocked = false;
    {
        const Store::Batch together;
        _nextHatProgressPercent += GetNextHatProgressStep();
        IO_SaveNextHatProgressPercent();
        if (_nextHatProgressPercent >= FullProgressPercent) unlocked = AdvanceToNextHat();
    }
    if (unlocked) Event_HatUnlocked.Raise(GetCurrentHatInfo());
}

void SkinManager::UnlockNextHat() {
    bool unlocked = false;
    {
        const Store::Batch together;
        unlocked = AdvanceToNextHat();
    }
    if (unlocked) Event_HatUnlocked.Raise(GetCurrentHatInfo());
}

// The new index and the progress back at 0 go into the caller's batch: saved one by one, a stop
// between them would leave the new hat with a full progress, which unlocks the hat after it.
bool SkinManager::AdvanceToNextHat() {
    if (!IsAnyNewHatAvailable()) return false;
    ++_currentHatIndex;
    IO_SaveCurrentHatIndex();
    _nextHatProgressPercent = 0;
    IO_SaveNextHatProgressPercent();
    return true;
}

void SkinManager::IO_SaveCurrentHatIndex() {
    Store::SetInt(IO_CurrentHatIndex, _currentHatIndex);
}

void SkinManager::IO_SaveNextHatProgressPercent() {
    Store::SetInt(IO_NextHatProgressPercent, _nextHatProgressPercent);
}

REGISTER_COMPONENT(SkinManager);
