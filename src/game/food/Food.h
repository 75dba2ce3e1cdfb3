#pragma once
#include <vector>

#include "game/food/Collectible.h"
#include "platform/Event.h"
#include "platform/Math.h"

class AnimController;
class FightArea;
class PlayerCharacter;

// What characters eat to gain fat. It decides who may eat it and when (tutorial food, the short
// protection of special food, nothing before the level starts), wanders slowly between the
// creation points of its fight area, and keeps its apparent size as the player grows.
class Food final : public Collectible {
public:
    static void Describe(TypeBuilder<Food>& type);

    using Deleg_Food = Event<Food*>;
    Deleg_Food Event_FoodCollect;
    // A kept copy reused takes its list's room back (see RebuildInPlace): opponents chasing it
    // subscribe beyond the first few.
    Deleg_Food::Room ReleaseBuffers() { return Event_FoodCollect.ReleaseRoom(); }
    void AdoptBuffers(Deleg_Food::Room room) { Event_FoodCollect.AdoptRoom(std::move(room)); }

    static constexpr const char* AnimParam_SpecialFood = "SpecialFood";
    // Food grows by a share of the player's growth, so it keeps its size on screen.
    static constexpr float PlayerScaleDivisor = 4.2f;
    // Wandering picks a creation point within reach in one of these windows ahead of the food,
    // sweeping to one side.
    static constexpr int WanderAttempts = 7;
    static constexpr float WanderWindowAngle = 60.0f;
    static constexpr float WanderMaxDistance = 30.0f;
    static constexpr float WanderArrivalDistance = 0.2f;
    static constexpr float WanderPointBelowGroundTop = 0.01f;

    float Fat() const { return _fat; }
    bool IsSpecialFood() const { return _isSpecialFood; }
    bool IsTutorialFood() const { return _isTutorialFood; }
    bool IsMoving() const { return _isMoving; }
    FightArea* Area() const;
    Vec3 NextMovePoint() const { return _nextMovePoint; }
    Vec3 InitialPos() const { return _initialPos; }
    void SetIsTutorialFood(bool isTutorialFood) { _isTutorialFood = isTutorialFood; }

    bool CanCollect(Character* collector) override;
    void CollectMe(Character* collector) override;

protected:
    void OnCopied(const Component& original) override;
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnPhysicsStep() override;
    void OnDestroy() override;

private:
    static bool IsLevelStarted();
    FightArea* FindMyArea() const;
    float GetGroundY() const;
    void ResetMove();
    Vec3 FindNewPointToMove();
    Vec3 FindRandomPointAroundMe(float minAngle, float maxAngle, float maxDist);
    // The signed angle of each of the area's points from the food's facing, not-a-number for a
    // point out of reach or gone: worked out once for all the windows of one choice.
    void MeasurePoints(float maxDist, std::vector<float>& angles) const;
    Vec3 PickPointInWindow(const std::vector<float>& angles, float minAngle, float maxAngle) const;
    bool IsPointInsideMyArea(Vec3 point) const;
    void AdjustScaleByPlayerFat();
    void OnPlayerCurrentFatChange(Character* character, float curFat);

    Ref<AnimController> _animController;
    bool _isSpecialFood = false;
    float _specialFoodInitialDelay = 0.5f;
    bool _isTutorialFood = false;
    bool _canMove = true;
    float _fat = 1.0f;
    bool _isMoving = true;
    Ref<FightArea> _area;
    Ref<Transform> _tr;
    Vec3 _initialPos;
    Vec3 _initialScale = Vec3::One();
    Vec3 _nextMovePoint;
    Vec3 _moveDir;
    float _moveDirLerpSpeed = 3.0f;
    float _moveTimer = 0.0f;
    float _moveRetargetFreqMin = 3.0f;
    float _moveRetargetFreqMax = 8.0f;
    float _moveSpeed = 4.0f;
    float _speicalFoodInitialDelayTimerCounter = 0.0f;
    Ref<PlayerCharacter> _player;
};
