#pragma once
#include <utility>
#include <vector>

#include "platform/EnumNames.h"
#include "platform/RegistryFwd.h"
#include "platform/World.h"

class AICharacter;
class Character;
class FightArea;
class Food;
class ObjectTrigger;
class PlayerCharacter;
class TutorialView;

// The scripted first level: a row of fenced sections whose walls sink as the player learns to
// move, to ram and to use a sugar rush; then the start button begins the real level in the same
// scene. Everything here happens before the level controller starts the level.
class MainTutorialManager final : public Component, public Singleton<MainTutorialManager> {
public:
    static void Describe(TypeBuilder<MainTutorialManager>& type);

    enum class TutorialState {
        None = 0,
        FirstPart = 1,
        Ram_Intro = 2,
        Ram_WaitForKillingOpponent = 3,
        Ram_ExitWallDown = 4,
        SugarRush_Intro = 5,
        SugarRush_WaitingForPlayerEnter = 6,
        SugarRush_WaitingForEatingFoods = 7,
        SugarRush_WaitingForKillingEnemy = 8,
        SugarRush_ExitWallDown = 9,
        MainGame_WaitForPlayerCommingToTrigger = 10,
        MainGame_Intro = 11,
        MainGame_ShowLastUI = 12,
        Finished = 13,
    };

    static constexpr float GiantScale = 2.0f;
    static constexpr int FirstPartItem = 0;
    static constexpr int RamItem = 1;
    static constexpr int LastUIItem = 2;
    // How far clear of the closing wall a player brought inside the arena stands: the body's
    // round look reaches a little beyond its collider.
    static constexpr float InsideClearance = 0.5f;

    // Starts the lessons; runs at most once.
    void ActivateIt();
    // Skips (or ends) the lessons and starts the level part.
    void StartMainLevel();

    bool IsActivated() const { return _isActivated; }
    TutorialState State() const { return _state; }

protected:
    void OnFrame() override;

private:
    void StartState(TutorialState state);
    void UpdateCurrentState();
    bool MoveWallDown(SceneObject* wallObj, float yToDestroy, float speedCoef) const;
    void EnterFirstPart();
    void EnterRamLesson();
    void EnterSugarRushEating();
    void EnterSugarRushKilling();
    void EnterLastUI();
    void BringPlayerInside() const;
    void ShowMovingFinger();
    void HideMovingFinger();
    void HideAllItems();

    void OnPlayerMove();
    void OnTutorialFoodCollect(Food* food);
    void OnAICharKill(Character* character);
    void OnPlayerSugarRushStart(Character* character);
    void OnSugarRushCharKill(Character* character);
    void OnSugarRushIntroTriggerEnter(SceneObject& other);
    void OnMainGamePlayerEnterTrigger(SceneObject& other);
    void OnBtnStartClick();

    Ref<TutorialView> _view;
    Ref<FightArea> _fightArea;
    float _wallsMoveSpeed = 3.0f;
    float _wallMinY = -6.0f;
    std::vector<Ref<Food>> _foodsToEat;
    Ref<SceneObject> _secondPartIntroWall;
    Ref<SceneObject> _sugarRushIntroWall;
    Ref<SceneObject> _sugarRushWallBeforeEnemy;
    Ref<SceneObject> _mainGameIntroWall;
    Ref<ObjectTrigger> _sugarRushStartTrigger;
    Ref<ObjectTrigger> _mainGameStartTrigger;
    std::vector<Ref<SceneObject>> _thirdPartWalls;
    std::vector<Ref<AICharacter>> _charsToKill;
    std::vector<Ref<AICharacter>> _charsToKillInSugarRush;
    Ref<SceneObject> _groundToDestroyInTheEnd;
    Ref<SceneObject> _wallToEnableInTheEnd;
    Ref<SceneObject> _tutorialObjectsRoot;
    Ref<Transform> _playerStartPosTr;
    TutorialState _state = TutorialState::None;
    bool _isMovingFingerVisible = false;
    bool _isActivated = false;
};

template <>
struct EnumNames<MainTutorialManager::TutorialState> {
    using S = MainTutorialManager::TutorialState;
    static constexpr std::pair<S, const char*> values[] = {
        {S::None, "None"},
        {S::FirstPart, "FirstPart"},
        {S::Ram_Intro, "Ram_Intro"},
        {S::Ram_WaitForKillingOpponent, "Ram_WaitForKillingOpponent"},
        {S::Ram_ExitWallDown, "Ram_ExitWallDown"},
        {S::SugarRush_Intro, "SugarRush_Intro"},
        {S::SugarRush_WaitingForPlayerEnter, "SugarRush_WaitingForPlayerEnter"},
        {S::SugarRush_WaitingForEatingFoods, "SugarRush_WaitingForEatingFoods"},
        {S::SugarRush_WaitingForKillingEnemy, "SugarRush_WaitingForKillingEnemy"},
        {S::SugarRush_ExitWallDown, "SugarRush_ExitWallDown"},
        {S::MainGame_WaitForPlayerCommingToTrigger, "MainGame_WaitForPlayerCommingToTrigger"},
        {S::MainGame_Intro, "MainGame_Intro"},
        {S::MainGame_ShowLastUI, "MainGame_ShowLastUI"},
        {S::Finished, "Finished"},
    };
};
