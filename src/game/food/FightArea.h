#pragma once
#include <vector>

#include "platform/Math.h"
#include "platform/RegistryFwd.h"

class Collider;
class Food;
class FoodCreationPoint;
class Ground;
class Wall;

// One walled region of the arena: its ground box and food creation points, and the food that keeps
// coming on them: a first batch, a stream paced by how much of the area's food is alive, super
// food near the player on a timer that favours a lagging player, and a burst of super food when
// the showdown starts. It also dresses its floor and walls with the level's materials.
class FightArea final : public Component {
public:
    static void Describe(TypeBuilder<FightArea>& type);

    // Placement prefers the points around a light player with little food near it.
    static constexpr float NearPlayerDistance = 40.0f;
    static constexpr int NearOccupiedCap = 10;
    static constexpr float NearChanceScale = 0.6f;
    static constexpr float NearChanceBase = 0.1f;
    static constexpr float FatRatioCap = 2.0f;
    // The super-food period runs from its minimum at half the average fat to its maximum at 1.5 times.
    static constexpr float SuperFoodRatioOffset = 0.5f;

    // The area's creation points in hierarchy order, collected once at creation.
    const std::vector<Ref<FoodCreationPoint>>& Points() const { return _points; }
    // The world box of the ground volume, as it is now.
    Bounds GetGroundBounds() const;
    void ActivateIt();

    bool IsActivated() const { return _isActivated; }
    int CurrentNumOfFoods() const { return _currentNumOfFoods; }
    float Timer() const { return _timer; }
    float SuperFoodTimer() const { return _superFoodTimer; }
    bool IsShowDownBurstRunning() const { return _needsCreateFoodForShowDownStart; }
    int ShowDownFoodsToGo() const { return _showDownInitialFoodsCounter; }
    // The mean fat of the living characters against the player's; 1 while that is no number.
    float GetPlayerFatRatioToAverageFat() const;
    float CalcMinTimeToCreateSuperFood() const;

protected:
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFrame() override;

private:
    static void CheckAliveBounds(const FightArea& area, ValidationReport& report);
    void CollectPoints();
    void DressArena();
    void RunShowDownBurst(float dt);
    void RunNormalStream(float dt);
    void RunSuperFood(float dt);
    void ResetTimer();
    void TryCreateFoodNextNormalFood(bool isSpecialFood);
    void CreateFoodOnPoint(const Food& foodTemplate, FoodCreationPoint& point);
    void OnPointFoodCollected(FoodCreationPoint* point);
    FoodCreationPoint* FindBestCreationPoint();
    FoodCreationPoint* FirstFreeShuffled(const std::vector<Ref<FoodCreationPoint>>& points);
    FoodCreationPoint* FindCreationPointAroundPlayer(float roughDistToPlayer) const;
    bool CreateSuperFoodAroundPlayer(float roughDistToPlayer);
    void OnShowDownStart();
    static bool IsShowDownActive();

    Ref<Collider> _groundCollider;
    std::vector<Ref<FoodCreationPoint>> _points;
    Ref<Ground> _ground;
    std::vector<Ref<Wall>> _walls;
    bool _autoActivate = true;
    int _initialFoodCount = 15;
    int _showDownInitialFoodCount = 30;
    float _showTimerCoef = 0.3f;
    int _minAliveFoods = 5;
    int _maxAliveFoods = 20;
    float _minDelayBetweenCreations = 0.1f;
    float _maxDelayBetweenCreations = 0.7f;
    float _superFoodCreationTimeMin = 6.0f;
    float _superFoodCreationTimeMax = 16.0f;
    float _superFoodDistToPlayerMin = 10.0f;
    float _superFoodDistToPlayerMax = 30.0f;
    float _superFoodCreationTimeRandomizeFactor = 0.3f;
    int _currentNumOfFoods = 0;
    float _timer = 0.0f;
    bool _isActivated = false;
    float _superFoodTimer = 0.0f;
    float _curSuperFoodTimeRandomCoef = 1.0f;
    bool _needsCreateFoodForShowDownStart = false;
    float _showInitialFoodCreationBetweenTime = 0.03f;
    float _showInitialFoodCreationTimer = 0.0f;
    int _showDownInitialFoodsCounter = 0;

    // Points whose collection notice this area hears (each once), and room for the shuffles, so
    // that placing food never allocates in play.
    std::vector<Ref<FoodCreationPoint>> _subscribedPoints;
    std::vector<Ref<FoodCreationPoint>> _near;
    std::vector<Ref<FoodCreationPoint>> _shuffleWorking;
    std::vector<Ref<FoodCreationPoint>> _shuffled;
};
