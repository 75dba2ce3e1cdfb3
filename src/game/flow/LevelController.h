#pragma once
#include <vector>

#include "platform/Event.h"
#include "platform/RegistryFwd.h"
#include "platform/World.h"

class AnimController;
class Character;
class FightArea;
class PlayerCharacter;

// Runs one level from the player's first move to its result: the living characters sorted by fat
// (the live ranking), the clock, the showdown in the last seconds, the decision, the result
// screens and their buttons, and the reports to analytics.
class LevelController final : public Component, public Singleton<LevelController> {
public:
    static void Describe(TypeBuilder<LevelController>& type);

    enum class LevelState { NotStarted = 0, Start = 1, Running = 2, Success = 3, Failed = 4, Done = 5 };

    using Deleg_SortedCharsListUpdated = Event<>;
    using Deleg_LevelFinished = Event<bool>;
    using Deleg_LevelEvent = Event<>;
    Deleg_SortedCharsListUpdated Event_SortedCharsListUpdated;
    Deleg_LevelFinished Event_LevelFinish;
    Deleg_LevelEvent Event_ShowDownStart;

    // The highest 0-based place in the sorted list that still wins (ranks 1 to 3).
    static constexpr int MaxIndexToBeWinner = 2;
    // Seconds left on the clock at which the showdown starts.
    static constexpr float ShowDownStartTime = 10.0f;
    // How long the fatal-hit effect plays before a killed player sees the fail screen.
    static constexpr float ShowFailScreenDelay = 0.7f;

    const std::vector<Ref<FightArea>>& FightAreas() const { return _fightAreas; }
    // Living characters, heaviest first.
    const std::vector<Ref<Character>>& AliveChars() const { return _aliveChars; }
    bool IsLevelStarted() const { return _isLevelStarted; }
    float AIOutOfSightFatCoef() const { return _aiOutOfSightFatCoef; }
    bool IsShowDownActive() const { return _isShowDownActive; }
    bool IsTutorialLevel() const { return _isTutorialLevel; }
    bool IsLevelFinished() const { return _isLevelFinished; }
    LevelState State() const { return _state; }
    // Seconds left on the clock, never below 0.
    float LevelTimeCounter() const { return _levelTimeCounter; }
    // StartIt has run.
    bool IsStarted() const { return _isStarted; }

    // Every character registers before its first frame and leaves when it dies.
    void AddCharacterToList(Character* character);
    void RemoveCharacterFromList(Character* character);
    // The player's 0-based place in the sorted list, or -1 when it is not there.
    int GetPlayerIndexInCharsList() const;

    // Arms the level: the player's first move after this starts it.
    void StartIt();
    void StartShowDown();
    // Each decides the level once; later calls do nothing.
    void SetLevelSuccess();
    void SetLevelFail();
    // Called by name 0.7 s after the player is killed, at once on a loss by rank.
    void ShowFailScreen();

protected:
    void OnCreate() override;
    void OnFrame() override;

private:
    void RunTutorialHandOver();
    void OnPlayerMove();
    void StartState(LevelState state);
    void EnterStart();
    void EnterSuccess();
    void EnterFailed();
    void UpdateCurrentState();
    void SetLevelTime(float time);
    void SetGameRunUIViewsAreVisible(bool visible);
    int TrackedLevelNumber() const;

    void SortCharsList();
    void OnCharacterFatChange(Character* character, float curFat);
    int IndexOf(const Character* character) const;

    void OnBtnNextLevelClick();
    void OnHatUnlockProgressDone(bool isHatUnlocked);
    void OnHatProgressViewBtnClaimClick();
    void OnBtnRestartLevelClick();
    bool TakeLevelChangeRequest();

    Ref<AnimController> _fatalHitAnimController;
    bool _autoStart = true;
    bool _isTutorialLevel = false;
    float _levelTime = 30.0f;
    float _aiOutOfSightFatCoef = 1.0f;
    std::vector<Ref<FightArea>> _fightAreas;
    std::vector<Ref<Character>> _aliveChars;
    LevelState _state = LevelState::NotStarted;
    float _levelTimeCounter = 0.0f;
    bool _isLevelStarted = false;
    bool _isLevelFinished = false;
    bool _isStarted = false;
    bool _isShowDownActive = false;
    bool _isTutorialHandedOver = false;
    bool _isLevelChangeRequested = false;
    Ref<PlayerCharacter> _subscribedPlayer;
};
