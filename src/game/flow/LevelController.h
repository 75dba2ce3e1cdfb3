#pragma once
#include <vector>

#include "platform/Event.h"
#include "platform/Reflection.h"
#include "platform/World.h"

class Character;

// Runs one level. So far: the living characters sorted by fat (the live ranking), the showdown
// flag and its event, and the level-finish event; the clock and result flow grow here next.
class LevelController final : public Component, public Singleton<LevelController> {
public:
    static void Describe(TypeBuilder<LevelController>& type);

    using Deleg_SortedCharsListUpdated = Event<>;
    using Deleg_LevelFinished = Event<bool>;
    using Deleg_LevelEvent = Event<>;
    Deleg_SortedCharsListUpdated Event_SortedCharsListUpdated;
    Deleg_LevelFinished Event_LevelFinish;
    Deleg_LevelEvent Event_ShowDownStart;

    static constexpr int MaxIndexToBeWinner = 2;

    const std::vector<Ref<Character>>& AliveChars() const { return _aliveChars; }
    bool IsShowDownActive() const { return _isShowDownActive; }
    bool IsLevelFinished() const { return _isLevelFinished; }

    void AddCharacterToList(Character* character);
    void RemoveCharacterFromList(Character* character);
    // The player's 0-based place in the sorted list, or -1 when it is not there.
    int GetPlayerIndexInCharsList() const;

    void StartShowDown();
    void SetLevelSuccess();
    void SetLevelFail();

private:
    void SortCharsList();
    void OnCharacterFatChange(Character* character, float curFat);
    int IndexOf(const Character* character) const;

    std::vector<Ref<Character>> _aliveChars;
    bool _isShowDownActive = false;
    bool _isLevelFinished = false;
};
