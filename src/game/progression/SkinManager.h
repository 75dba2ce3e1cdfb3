#pragma once
#include <vector>

#include "platform/Event.h"
#include "platform/RegistryFwd.h"
#include "platform/World.h"

class HatInfo;

// The hats earned across levels, one after another: each counted win adds a step of percentage
// points towards the next hat, and at 100 that hat becomes the current one. Entry 0 of the list is
// the bare starting look; hats proper are entries 1 onwards.
class SkinManager final : public Component, public Singleton<SkinManager> {
public:
    static void Describe(TypeBuilder<SkinManager>& type);

    static constexpr const char* IO_CurrentHatIndex = "CurHatIndex";
    static constexpr const char* IO_NextHatProgressPercent = "NextHatProgressPercent";
    static constexpr int FullProgressPercent = 100;

    using HatUnlockEvent = Event<HatInfo*>;
    HatUnlockEvent Event_HatUnlocked;

    // 0 = no hat, k = the k-th hat.
    int CurrentHatIndex() const { return _currentHatIndex; }
    int NextHatProgressPercent() const { return _nextHatProgressPercent; }

    bool IsAnyNewHatAvailable() const;
    HatInfo* GetCurrentHatInfo() const;
    // None when no hat is left to earn.
    HatInfo* GetNextHatInfo() const;
    // The step of the hat being earned; only asked while there is one.
    int GetNextHatProgressStep() const;
    // One counted win: stores the new progress and unlocks the hat at 100 or more.
    void IncreaseNextHatProgress();
    void UnlockNextHat();

protected:
    void OnCreate() override;

private:
    // The unlock's own steps, without the event: false when no hat is left.
    bool AdvanceToNextHat();
    void IO_SaveCurrentHatIndex();
    void IO_SaveNextHatProgressPercent();

    int _normalHatProgressStep = 25;
    int _specialHatProgressStep = 10;
    std::vector<Ref<HatInfo>> _hatInfos;
    int _currentHatIndex = 0;
    int _nextHatProgressPercent = 0;
};
