#pragma once
#include <utility>
#include <vector>

#include "game/characters/Character.h"
#include "platform/Input.h"
#include "platform/Navigation.h"

class Food;
class WayPoint;

// A computer-controlled opponent. A normal one hunts food: it picks one of the five foods nearest
// to it, follows a navigation path there corner by corner and picks again when its target is
// eaten, gone or reached. A scripted one waits for its start (a key or an activator volume),
// walks its waypoints in straight lines, then hunts food or chases the player.
class AICharacter : public Character {
public:
    static void Describe(TypeBuilder<AICharacter>& type);

    enum class AIType { Normal = 0, Fake = 1 };
    enum class State {
        Idle = 0,
        SelectFoodToChase = 1,
        ChasingFood = 2,
        ChasingOtherCharacters = 3,
        Fake_WaitForStart = 4,
        Fake_WayPoints = 5,
        Fake_ChasePlayer = 6,
        Dead = 7,
    };
    enum class ActionAfterFakeWaypointsMoveFinished { StartNormalAI = 0, ChasePlayer = 1 };

    // Foods a target is drawn among: the nearest ones.
    static constexpr int FoodChoiceCount = 5;
    // Closer than this, a point counts as reached.
    static constexpr float PointReachDistance = 0.5f;
    // The view margin, in view sizes, inside which an opponent counts as in sight.
    static constexpr float InSightMargin = 0.1f;

    void StartAI();
    void TryStartFakeAI();

    State CurrentState() const { return _curState; }
    bool IsAIStarted() const { return _isAIStarted; }
    Food* CurrentFood() const;
    const NavMeshPath& CurrentMovePath() const { return _currentMovePath; }
    bool HasMovePath() const { return _hasMovePath; }
    int CurrentMovePointIndex() const { return _curMovePointIndex; }
    float OutOfSightFatTimer() const { return _outOfSightFatTimer; }
    bool IsInSight() const;

protected:
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFrame() override;
    void OnPhysicsStep() override;
    void OnDestroy() override;

private:
    void OnShowdownStart();
    void OnDie(Character* character);
    void OnCollectChasingFood(Food* food);

    void EnterState(State state);
    void GiveUpTarget();
    void TrySelectFoodToChase();
    void Reselect();
    Food* FindBestFood();
    bool MoveToPoint(Vec3 pointPos);
    void ChaseFoodStep();
    void WayPointsStep();
    void ChasePlayerStep();
    void CheckStartKey();
    void UpdateOutOfSightFat();
    void DrawOutOfSightFatTimer();
    void LeaveLevelController();

    AIType _aiType = AIType::Normal;
    std::vector<Ref<WayPoint>> _fakeAIWayPoints;
    Key _fakeAIStartKeyCode = Key::Space;  // Space: no key
    ActionAfterFakeWaypointsMoveFinished _actionAfterFakeWaypointsMoveFinished =
        ActionAfterFakeWaypointsMoveFinished::ChasePlayer;
    float _outOfSightFatTimeMin = 4.0f;
    float _outOfSightFatTimeMax = 12.0f;
    float _outOfSightFatValMin = 2.0f;
    float _outOfSightFatValMax = 5.0f;
    float _showDownFatCoef = 2.0f;
    State _curState = State::Idle;
    Ref<Food> _currentFoodThatsChasing;
    NavMeshPath _currentMovePath;
    bool _hasMovePath = false;
    int _curMovePointIndex = 0;
    bool _isEverFakeAIStarted = false;
    bool _isAIStarted = false;
    float _outOfSightFatTimer = 0.0f;
    // Reused by every target choice: distance and food, nearest first.
    std::vector<std::pair<float, Food*>> _foodChoices;
};

template <>
struct EnumNames<AICharacter::AIType> {
    static constexpr std::pair<AICharacter::AIType, const char*> values[] = {
        {AICharacter::AIType::Normal, "Normal"},
        {AICharacter::AIType::Fake, "Fake"},
    };
};

template <>
struct EnumNames<AICharacter::State> {
    using S = AICharacter::State;
    static constexpr std::pair<S, const char*> values[] = {
        {S::Idle, "Idle"},
        {S::SelectFoodToChase, "SelectFoodToChase"},
        {S::ChasingFood, "ChasingFood"},
        {S::ChasingOtherCharacters, "ChasingOtherCharacters"},
        {S::Fake_WaitForStart, "Fake_WaitForStart"},
        {S::Fake_WayPoints, "Fake_WayPoints"},
        {S::Fake_ChasePlayer, "Fake_ChasePlayer"},
        {S::Dead, "Dead"},
    };
};

template <>
struct EnumNames<AICharacter::ActionAfterFakeWaypointsMoveFinished> {
    using A = AICharacter::ActionAfterFakeWaypointsMoveFinished;
    static constexpr std::pair<A, const char*> values[] = {
        {A::StartNormalAI, "StartNormalAI"},
        {A::ChasePlayer, "ChasePlayer"},
    };
};
