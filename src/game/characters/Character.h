#pragma once
#include <string>
#include <vector>

#include "platform/Event.h"
#include "platform/Math.h"
#include "platform/RegistryFwd.h"

class AnimController;
class CapsuleCollider;
class CharacterUI;
class ObjectCollision;
class ParticleSystem;
class Rigidbody;
class SkinnedMeshRenderer;
struct ContactReport;

// The body every fighter shares (the player's character and the opponents): fat and the size,
// speed and collider that follow from it, turning, the pushed state, wall-bounce guard, death and
// the sugar rush.
class Character : public Component {
public:
    static void Describe(TypeBuilder<Character>& type);

    using Deleg_CharacterFatChange = Event<Character*, float>;
    using Deleg_CharacterEvent = Event<Character*>;

    static constexpr const char* AnimParam_Move = "Move";
    static constexpr const char* AnimParam_Push = "Push";
    static constexpr const char* AnimParam_GetPushed = "GetPushed";
    static constexpr const char* AnimParam_Die = "Die";
    static constexpr const char* AnimParam_Roll = "Roll";
    static constexpr float AlmostZero = 1e-8f;
    static constexpr float MeshBlendMaxFat = 10.0f;
    static constexpr float WallBounceForce = 400.0f;
    static constexpr float PushForce = 160.0f;
    static constexpr float PushFatDifCoef = 0.5f;
    static constexpr float PushMaxForce = 800.0f;
    static constexpr float PushBothSugarRushForce = 70.0f;
    static constexpr float PushBackForce = 24.0f;
    static constexpr float PushMaxTime = 0.8f;
    static constexpr float PushBothSugarRushTime = 0.4f;
    static constexpr float PushBackTime = 0.15f;
    static constexpr int MaxFoodToCreateOnDie = 15;
    static constexpr float PlayerFatDifBenefitRatio = 0.1f;
    // Data must ask for some fat before a sugar rush: the gauge is shown as a share of it.
    static constexpr double MinSugarRushStartNeededFat = 1e-6;
    // Bounds on tuning from data, far beyond any designed value (opponents move with 1500): a fat,
    // damage, factor or time above MaxTuning, a move force above MaxTuningSpeed or a factor on the
    // speed above MaxSpeedFactor no longer plays as an arena, and could carry a body past any
    // number a float holds.
    static constexpr double MaxTuning = 1e6;
    static constexpr double MaxTuningSpeed = 1e5;
    static constexpr double MaxSpeedFactor = 10.0;
    // The share of a ram's damage that spills out as food.
    static constexpr float DroppedFoodDamageShare = 0.7f;
    // Normal damage grows in whole steps of this many kg of difference.
    static constexpr float NormalPushDamageFatStep = 10.0f;

    Deleg_CharacterFatChange Event_CurrentFatChange;
    Deleg_CharacterFatChange Event_CurrentSugarRushFatChange;
    Deleg_CharacterEvent Event_OnDie;
    Deleg_CharacterEvent Event_SugarRushStart;

    float NormalPushBaseDamage = 30.0f;
    float NormalPushDamageFatDifCoef = 0.2f;
    float ThinnerButInSugarRushBaseDamage = 40.0f;
    float ThinnerButInSugarRushDamageFatDifCoef = 0.05f;
    float PushMinDamage = 20.0f;

    // ---- fat, size and movement
    void SetFat(float fatAmount);
    void AddFat(float fatAmount);
    void RemoveFat(float fatAmount);
    virtual float GetCurrentMoveSpeed();
    void SetTargetLookRotation(Vec3 vec);
    void SetCharacterName(std::string name) { _characterName = std::move(name); }
    void TryInstantiateCharUI();

    // ---- pushes, wall bounces and death
    void BellyPush(Vec3 force, float duration, const std::string& animTrigger);
    void DoWallBounce(Vec3 dir);
    void Die();
    // `handler` has resolved the current contact with this character from its side.
    void SetCharCollisionIsHandled(Character* handler);

    // ---- sugar rush
    float GetCurrentNeededFatForSugarRushStart() const;
    void SetSugarRushFat(float sugarRushFat);
    void SetIsSugarRushConstant(bool isConstant) { _isSugarRushConstant = isConstant; }

    float CurrentFatAmount() const { return _currentFatAmount; }
    Vec3 PreviousMoveDir() const { return _previousMoveDir; }
    bool IsDead() const { return _isDead; }
    bool IsSugarRushActive() const { return isSugarRushActive; }
    const std::string& CharacterName() const { return _characterName; }
    Rgba UIColor() const { return _uiColor; }
    CharacterUI* CharUI() const;
    bool IsTutorialCharacter() const { return _isTutorialCharacter; }
    bool IsSugarRushConstant() const { return _isSugarRushConstant; }
    float fatAddCoef() const { return _fatAddCoef; }
    void SetFatAddCoef(float coef) { _fatAddCoef = coef; }
    float CurrentSugarRushFat() const { return _curSugarRushFat; }
    float SugarRushTimeLeft() const { return _sugarRushTimeCounter; }
    float PushTimeLeft() const { return _pushTimeCounter; }
    bool IsPushed() const { return isPushed; }
    bool IsOnReflectDelay() const { return isOnReflectDelay; }
    Quat TargetLookRotation() const { return targetLookRotation; }

    // The player's character is the one the rules single out (name, colour, rams, label, death).
    virtual bool IsPlayer() const { return false; }

protected:
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFrame() override;
    void OnPhysicsStep() override;
    void OnDestroy() override;
    // The ram resolution, run by whichever of the two characters hears of the contact first.
    virtual void MyCollisionEnter(const ContactReport& other);
    virtual void MySugarRushStart() {}

    bool isMoving = true;
    bool isSugarRushActive = false;
    bool isOnReflectDelay = false;
    bool isPushed = false;
    Quat targetLookRotation;

    Ref<Rigidbody> _rigid;

private:
    bool ConsumeHandledBy(const Character* other);
    void OnObjectEnter(const ContactReport& record);
    void OnShowDownStart();
    void CheckAndRunIsPushed();
    void UpdateReflectDelay();
    void TryStartSugarRush();
    void ResetSugarRushTimer();
    void UpdateSugarRush();
    void SetAnimTrigger(const char* name);

    Ref<CharacterUI> _charUIPrefab;
    Ref<CapsuleCollider> _capsuleCollider;
    Ref<AnimController> _animController;
    Ref<SkinnedMeshRenderer> _mesh;
    Ref<ObjectCollision> _objectCollision;
    Ref<ParticleSystem> _vfx_Die_Prefab;
    Ref<ParticleSystem> _vfx_Push;
    bool _isTutorialCharacter = false;
    bool _showUI = false;
    float _maxMoveSpeed = 100.0f;
    float _moveSpeedCoefByScale = 0.25f;
    float _maxRotationSpeed = 14.0f;
    float _pushedRigidDrag = 2.0f;
    float _pushedRigidAngularDrag = 2.0f;
    float _initialFat = 0.0f;
    float _fatAddCoef = 1.0f;
    float _sugarRushDuration = 5.0f;
    float _showDownSugarRushDurationCoef = 2.0f;
    float _sugarRushMoveSpeedCoef = 2.0f;
    float _sugarRushProcessMinFat = 150.0f;
    float _sugarRushStartNeededFat = 150.0f;
    float _sugarRushStartNeededExtraCurFatCoef = 0.2f;
    float _sugarRushFatDecreasePerSecondCoef = 0.1f;

    std::vector<Ref<Character>> _collisionHandlersInThisUpdate;
    Ref<CharacterUI> _charUI;
    Vec3 _previousPos;
    Vec3 _previousMoveDir;
    std::string _characterName;
    Rgba _uiColor;
    bool _isDead = false;
    float _moveAnimParam = 0.0f;
    float _currentFatAmount = 0.0f;
    float _pushTimeCounter = 0.0f;
    float _rigidInitialDrag = 0.0f;
    float _rigidInitialAngular = 0.0f;
    float _curSugarRushFat = 0.0f;
    float _sugarRushTimeCounter = 0.0f;
    float _reflectMaxDelay = 0.02f;
    float _reflectDelayTimer = 0.0f;
    bool _isCharUIInstantiated = false;
    bool _isSugarRushConstant = false;
};
