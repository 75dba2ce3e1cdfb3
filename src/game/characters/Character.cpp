#include "game/characters/Character.h"

#include <algorithm>
#include <cmath>

#include "game/characters/CharacterThemeProvider.h"
#include "game/flow/LevelController.h"
#include "game/food/LevelFoodManager.h"
#include "game/foundation/AnimController.h"
#include "game/foundation/ObjectCollision.h"
#include "game/hud/CharacterUI.h"
#include "game/hud/UIManager.h"
#include "platform/Animation.h"
#include "platform/Audio.h"
#include "platform/Haptics.h"
#include "platform/Particles.h"
#include "platform/Physics.h"
#include "platform/Rendering.h"
#include "platform/Time.h"
#include "platform/World.h"

void Character::Describe(TypeBuilder<Character>& type) {
    type.Field("_charUIPrefab", &Character::_charUIPrefab)
        .Field("_capsuleCollider", &Character::_capsuleCollider)
        .Required()
        .Field("_rigid", &Character::_rigid)
        .Required()
        .Field("_animController", &Character::_animController)
        .Required()
        .Field("_mesh", &Character::_mesh)
        .Required()
        .Field("_objectCollision", &Character::_objectCollision)
        .Required()
        .Field("_vfx_Die_Prefab", &Character::_vfx_Die_Prefab)
        .Field("_vfx_Push", &Character::_vfx_Push)
        .Field("_isTutorialCharacter", &Character::_isTutorialCharacter)
        .Field("_showUI", &Character::_showUI)
        .Field("_maxMoveSpeed", &Character::_maxMoveSpeed)
        .Range(0, MaxTuningSpeed)
        .Field("_moveSpeedCoefByScale", &Character::_moveSpeedCoefByScale)
        .Range(0, MaxSpeedFactor)
        .Field("_maxRotationSpeed", &Character::_maxRotationSpeed)
        .Range(0, MaxTuning)
        .Field("_pushedRigidDrag", &Character::_pushedRigidDrag)
        .Range(0, MaxTuning)
        .Field("_pushedRigidAngularDrag", &Character::_pushedRigidAngularDrag)
        .Range(0, MaxTuning)
        .Field("_initialFat", &Character::_initialFat)
        .Range(0, MaxTuning)
        .Field("_fatAddCoef", &Character::_fatAddCoef)
        .Range(0, MaxTuning)
        .Field("NormalPushBaseDamage", &Character::NormalPushBaseDamage)
        .Range(0, MaxTuning)
        .Field("NormalPushDamageFatDifCoef", &Character::NormalPushDamageFatDifCoef)
        .Range(0, MaxTuning)
        .Field("ThinnerButInSugarRushBaseDamage", &Character::ThinnerButInSugarRushBaseDamage)
        .Range(0, MaxTuning)
        .Field("ThinnerButInSugarRushDamageFatDifCoef", &Character::ThinnerButInSugarRushDamageFatDifCoef)
        .Range(0, MaxTuning)
        .Field("PushMinDamage", &Character::PushMinDamage)
        .Range(0, MaxTuning)
        .Field("_sugarRushDuration", &Character::_sugarRushDuration)
        .Range(0, MaxTuning)
        .Field("_showDownSugarRushDurationCoef", &Character::_showDownSugarRushDurationCoef)
        .Range(0, MaxTuning)
        .Field("_sugarRushMoveSpeedCoef", &Character::_sugarRushMoveSpeedCoef)
        .Range(0, MaxSpeedFactor)
        .Field("_sugarRushProcessMinFat", &Character::_sugarRushProcessMinFat)
        .Range(0, MaxTuning)
        .Field("_sugarRushStartNeededFat", &Character::_sugarRushStartNeededFat)
        .Range(MinSugarRushStartNeededFat, MaxTuning)
        .Field("_sugarRushStartNeededExtraCurFatCoef", &Character::_sugarRushStartNeededExtraCurFatCoef)
        .Range(0, MaxTuning)
        .Field("_sugarRushFatDecreasePerSecondCoef", &Character::_sugarRushFatDecreasePerSecondCoef)
        .Range(0, MaxTuning)
        .Field("_reflectMaxDelay", &Character::_reflectMaxDelay)
        .Range(0, MaxTuning);
}

// ---- steps ---------------------------------------------------------------------------------------

namespace {
// Room for the characters a ram guard may hold at once, so rams do not allocate in play.
constexpr size_t ExpectedRamPartners = 4;
}  // namespace

void Character::OnCreate() {
    _collisionHandlersInThisUpdate.reserve(ExpectedRamPartners);
    _previousPos = GetTransform().Position();
    if (_objectCollision) _objectCollision->Event_ObjectEnter.Subscribe(this, &Character::OnObjectEnter);
    if (_rigid) {
        _rigidInitialDrag = _rigid->Drag();
        _rigidInitialAngular = _rigid->AngularDrag();
    }
    if (LevelController* level = LevelController::Instance())
        level->Event_ShowDownStart.Subscribe(this, &Character::OnShowDownStart);
}

// The label exists (showing no fat) before the initial fat is set, and the level first hears of
// the character after its fat is set.
void Character::OnFirstFrame() {
    _characterName =
        IsPlayer() ? CharacterThemeProvider::PlayerName : CharacterThemeProvider::GetRandomName();
    _uiColor = IsPlayer() ? CharacterThemeProvider::PlayerColor : CharacterThemeProvider::GetRandomColor();
    if (_showUI) TryInstantiateCharUI();
    SetFat(_initialFat);
    if (LevelController* level = LevelController::Instance()) level->AddCharacterToList(this);
}

void Character::OnFrame() {
    CheckAndRunIsPushed();
}

void Character::OnPhysicsStep() {
    const float dt = Time::FixedDeltaTime();
    Transform& tr = GetTransform();
    const Vec3 position = tr.Position();
    if (!_isDead) {
        tr.SetRotation(Quat::Slerp(tr.Rotation(), targetLookRotation, dt * _maxRotationSpeed));
        if (isMoving) {
            _moveAnimParam = 10.0f * (position - _previousPos).Length();
            if (_animController) _animController->SetParam(AnimParam_Move, _moveAnimParam);
        }
    }
    UpdateSugarRush();
    UpdateReflectDelay();
    _previousMoveDir = position - _previousPos;
    // Standing still, walls bounce the character along its facing.
    if (_previousMoveDir.SqrLength() < 1e-10f) _previousMoveDir = tr.Forward().Normalized();
    _previousPos = position;
}

void Character::OnDestroy() {
    if (CharacterUI* ui = _charUI.Get()) Destroy(&ui->GetSceneObject());
}

CharacterUI* Character::CharUI() const {
    return _charUI.Get();
}

void Character::OnObjectEnter(const ContactReport& record) {
    MyCollisionEnter(record);
}


void Character::OnShowDownStart() {
    if (isSugarRushActive) ResetSugarRushTimer();
}

void Character::SetAnimTrigger(const char* name) {
    if (_animController) _animController->SetTrigger(Animator::StringToHash(name));
}

// ---- fat, size and movement ------------------------------------------------------------------------

namespace {
// Fat and fat amounts are never below 0, and a NaN fails the comparison and becomes 0.
float NonNegative(float value) {
    return value > 0.0f ? value : 0.0f;
}
}  // namespace

// Works before the creation step too: a character whose object has been inactive since loading
// takes its fat, size and body the same way.
void Character::SetFat(float fatAmount) {
    const float fat = NonNegative(fatAmount);
    _currentFatAmount = fat;
    const float t = fat / MeshBlendMaxFat;
    if (_capsuleCollider) _capsuleCollider->SetRadius(0.5f + Mathf::Clamp(t / 7.5f, 0.0f, 0.2f));
    if (_mesh) _mesh->SetBlendShapeWeight(0, Mathf::Clamp(t * 100.0f, 0.0f, 150.0f));
    const float s = Mathf::Clamp(1.0f + 0.5f * t, 1.0f, 14.0f);
    Transform& tr = GetTransform();
    tr.SetLocalScale({s, s, s});
    const float a = tr.LocalScale().x - 1.0f;
    if (_animController)
        _animController->SetParam("MoveSpeedCoef", Mathf::Clamp(1.0f - a / (a + 10.0f), 0.65f, 1.0f));
    Event_CurrentFatChange.Raise(this, _currentFatAmount);
}

void Character::AddFat(float fatAmount) {
    if (_isDead) return;
    fatAmount = NonNegative(fatAmount);
    SetFat(_currentFatAmount + _fatAddCoef * fatAmount);
    // The gauge takes what was eaten, before the multiplier.
    if (!isSugarRushActive && _currentFatAmount > _sugarRushProcessMinFat)
        SetSugarRushFat(_curSugarRushFat + fatAmount);
}

void Character::RemoveFat(float fatAmount) {
    if (_isDead) return;
    SetFat(_currentFatAmount - NonNegative(fatAmount));
    SetSugarRushFat(0.0f);  // every loss empties the gauge
    if (_currentFatAmount <= AlmostZero) Die();
}

float Character::GetCurrentMoveSpeed() {
    const float coef = isSugarRushActive ? _sugarRushMoveSpeedCoef : 1.0f;
    const float s = GetTransform().LocalScale().x;
    const float k = _moveSpeedCoefByScale;
    return coef * _maxMoveSpeed * (1.0f - k + k * s);
}

void Character::SetTargetLookRotation(Vec3 vec) {
    if (vec.SqrLength() < 1e-10f) return;  // no direction: keep turning towards the last one
    targetLookRotation = Quat::LookRotation(vec, Vec3::Up());
}

void Character::TryInstantiateCharUI() {
    if (_isCharUIInstantiated) return;
    _isCharUIInstantiated = true;
    UIManager* ui = UIManager::Instance();
    if (!_charUIPrefab || !ui) return;
    _charUI = Instantiate(*_charUIPrefab, ui->CharUIRootTr.Get(), false);
    _charUI->Init(this, _uiColor, IsPlayer());
}

// ---- pushes, wall bounces and death ------------------------------------------------------------

void Character::BellyPush(Vec3 force, float duration, const std::string& animTrigger) {
    isPushed = true;
    _pushTimeCounter = duration;  // a new push overrides the time left of an earlier one
    if (_rigid) {
        _rigid->SetDrag(_pushedRigidDrag);
        _rigid->SetAngularDrag(_pushedRigidAngularDrag);
    }
    if (!animTrigger.empty()) SetAnimTrigger(animTrigger.c_str());
    if (_rigid) _rigid->AddForce(force, ForceMode::Impulse);
    if (ParticleSystem* vfx = _vfx_Push.Get()) {
        vfx->GetSceneObject().SetActive(true);
        vfx->Rewind();
        vfx->Play();
    }
}

void Character::CheckAndRunIsPushed() {
    if (_isDead || !isPushed) return;
    _pushTimeCounter -= Time::DeltaTime();
    if (_pushTimeCounter > 0.0f) return;
    isPushed = false;
    if (_rigid) {
        _rigid->SetDrag(_rigidInitialDrag);
        _rigid->SetAngularDrag(_rigidInitialAngular);
    }
}

void Character::DoWallBounce(Vec3 dir) {
    if (isOnReflectDelay) return;
    isOnReflectDelay = true;
    _reflectDelayTimer = _reflectMaxDelay;
    BellyPush(dir * WallBounceForce, isSugarRushActive ? PushBothSugarRushTime : PushMaxTime,
              _isDead ? std::string() : std::string(AnimParam_GetPushed));
}

void Character::UpdateReflectDelay() {
    if (!isOnReflectDelay) return;
    _reflectDelayTimer -= Time::FixedDeltaTime();
    if (_reflectDelayTimer > 0.0f) return;
    _reflectDelayTimer = 0.0f;
    isOnReflectDelay = false;
}

void Character::Die() {
    if (_isDead) return;
    _isDead = true;
    SetAnimTrigger(AnimParam_Die);
    if (_vfx_Die_Prefab) {
        ParticleSystem* vfx = Instantiate(*_vfx_Die_Prefab, GetTransform().Position(), Quat::Identity());
        vfx->Rewind();
        vfx->Play();
    }
    if (CharacterUI* ui = _charUI.Get()) Destroy(&ui->GetSceneObject());
    if (!IsPlayer()) Destroy(&GetSceneObject(), 3.0f);
    if (LevelController* level = LevelController::Instance()) level->RemoveCharacterFromList(this);
    Event_OnDie.Raise(this);
}

// ---- rams ----------------------------------------------------------------------------------------

// Who is thrown how far, for how long, and who loses fat: the first row that applies.
struct Character::RamOutcome {
    enum class Winner { None, Handler, Other };
    float selfForce, selfTime;
    const char* selfTrigger;
    float otherForce, otherTime;
    const char* otherTrigger;
    Winner winner;
    bool rushDamage;
};

Character::RamOutcome Character::ResolveRam(float dif, bool rushS, bool rushO) {
    using W = RamOutcome::Winner;
    if (rushS && rushO)
        return {PushBothSugarRushForce, PushBothSugarRushTime, "", PushBothSugarRushForce, PushBothSugarRushTime,
                "", W::None, false};
    if (!rushS && !rushO && std::fabs(dif) <= AlmostZero)
        return {PushBackForce, PushMaxTime, AnimParam_GetPushed, PushBackForce, PushMaxTime, AnimParam_GetPushed,
                W::None, false};
    if (rushS && !rushO)
        return {PushBackForce, PushBackTime, "", PushForce, PushMaxTime, AnimParam_GetPushed, W::Handler, !(dif > 0)};
    if (!rushS && !rushO && dif > AlmostZero)
        return {PushBackForce, PushBackTime, AnimParam_Push, PushForce, PushMaxTime, AnimParam_GetPushed, W::Handler,
                false};
    if (rushO && !rushS)
        return {PushForce, PushMaxTime, AnimParam_GetPushed, PushBackForce, PushBackTime, "", W::Other, !(dif < 0)};
    return {PushForce, PushMaxTime, AnimParam_GetPushed, PushBackForce, PushBackTime, AnimParam_Push, W::Other, false};
}

float Character::GetEnhancedCoefForPush(float fatDif) {
    return std::min(std::sqrt(std::fabs(fatDif * PushFatDifCoef)), PushMaxForce);
}

// A player thinner by less than a tenth wins as if 1 kg heavier, whichever side handles the ram.
void Character::ApplyPlayerNearTieAdvantage(const Character& s, const Character& o, float& fS, float& fO) {
    if (s.IsPlayer() == o.IsPlayer()) return;
    const Character& p = s.IsPlayer() ? s : o;
    const Character& q = s.IsPlayer() ? o : s;
    if (p.isSugarRushActive || q.isSugarRushActive) return;
    const float pFat = p._currentFatAmount, qFat = q._currentFatAmount;
    if (!(pFat < qFat) || !((qFat - pFat) / qFat < PlayerFatDifBenefitRatio)) return;
    (s.IsPlayer() ? fS : fO) += (qFat - pFat) + 1.0f;
}

bool Character::ConsumeHandledBy(const Character* other) {
    for (auto it = _collisionHandlersInThisUpdate.begin(); it != _collisionHandlersInThisUpdate.end(); ++it)
        if (it->Get() == other) {
            _collisionHandlersInThisUpdate.erase(it);
            return true;
        }
    return false;
}

void Character::SetCharCollisionIsHandled(Character* handler) {
    for (const Ref<Character>& listed : _collisionHandlersInThisUpdate)
        if (listed.Get() == handler) return;
    _collisionHandlersInThisUpdate.emplace_back(handler);
}

float Character::RamDamage(float fatDif, bool byRush) const {
    const float d = std::fabs(fatDif);
    const float damage =
        byRush ? ThinnerButInSugarRushBaseDamage + d * ThinnerButInSugarRushDamageFatDifCoef
               : NormalPushBaseDamage + NormalPushDamageFatDifCoef * NormalPushDamageFatStep *
                                            std::trunc(d / NormalPushDamageFatStep);
    return std::max(damage, PushMinDamage);
}

// The player hears and feels its own side of the ram, whichever character handled it.
void Character::PlayRamFeedback(const Character& s, const Character& o, bool handlerWon) {
    if (!s.IsPlayer() && !o.IsPlayer()) return;
    Audio::Play("boing");
    if (s.IsPlayer() == handlerWon) {
        Audio::Play("hit");
        Haptics::Pulse(HapticKind::LightImpact);
    } else {
        Audio::Play("thud");
        Haptics::Pulse(HapticKind::Selection);
    }
}

// Each contact between two characters is resolved once, by the first of the two to hear of it;
// the other one's callback only takes back the guard entry.
void Character::MyCollisionEnter(const ContactReport& record) {
    if (_isDead) return;
    Character* other = record.other ? record.other->GetComponent<Character>() : nullptr;
    if (!other || other == this || other->_isDead) return;
    if (ConsumeHandledBy(other)) return;
    if (record.pointCount < 1) return;
    const Vec3 normal = record.Point(0).normal;
    const Vec3 n{normal.x, 0.0f, normal.z};  // rams push along the ground; not renormalised

    float fS = _currentFatAmount, fO = other->_currentFatAmount;
    ApplyPlayerNearTieAdvantage(*this, *other, fS, fO);
    const float dif = fS - fO;
    const float e = GetEnhancedCoefForPush(dif);
    const RamOutcome ram = ResolveRam(dif, isSugarRushActive, other->isSugarRushActive);

    const Vec3 selfImpulse = n * (ram.selfForce * e);
    const Vec3 otherImpulse = n * (-ram.otherForce * e);
    BellyPush(selfImpulse, ram.selfTime, ram.selfTrigger);
    other->BellyPush(otherImpulse, ram.otherTime, ram.otherTrigger);
    other->SetCharCollisionIsHandled(this);
    if (ram.winner == RamOutcome::Winner::None) return;

    const bool handlerWon = ram.winner == RamOutcome::Winner::Handler;
    Character& loser = handlerWon ? *other : *this;
    const float damage = RamDamage(dif, ram.rushDamage);
    const float dropped = std::min({DroppedFoodDamageShare * damage, loser._currentFatAmount,
                                    static_cast<float>(MaxFoodToCreateOnDie)});
    // Food knocked out in a ram with a tutorial character is edible before the level starts.
    const bool tutorialFood = _isTutorialCharacter || other->_isTutorialCharacter;
    if (LevelFoodManager* food = LevelFoodManager::Instance())
        food->CreateDroppedFoodsForDamage(loser.GetTransform().Position(),
                                          handlerWon ? otherImpulse : selfImpulse, dropped, tutorialFood);
    loser.RemoveFat(damage);
    PlayRamFeedback(*this, *other, handlerWon);
}

// ---- sugar rush ----------------------------------------------------------------------------------

float Character::GetCurrentNeededFatForSugarRushStart() const {
    return _sugarRushStartNeededFat + _currentFatAmount * _sugarRushStartNeededExtraCurFatCoef;
}

void Character::SetSugarRushFat(float sugarRushFat) {
    const bool wasRunning = isSugarRushActive;
    _curSugarRushFat = std::max(sugarRushFat, 0.0f);
    if (!wasRunning && _curSugarRushFat >= GetCurrentNeededFatForSugarRushStart()) TryStartSugarRush();
    Event_CurrentSugarRushFatChange.Raise(this, _curSugarRushFat);
}

void Character::TryStartSugarRush() {
    if (_isDead) return;
    isSugarRushActive = true;
    SetAnimTrigger(AnimParam_Roll);
    ResetSugarRushTimer();
    SetSugarRushFat(0.0f);
    MySugarRushStart();
    Event_SugarRushStart.Raise(this);
}

void Character::ResetSugarRushTimer() {
    const LevelController* level = LevelController::Instance();
    const bool showDown = level && level->IsShowDownActive();
    _sugarRushTimeCounter = _sugarRushDuration * (showDown ? _showDownSugarRushDurationCoef : 1.0f);
}

void Character::UpdateSugarRush() {
    if (_isDead) return;
    const float dt = Time::FixedDeltaTime();
    if (isSugarRushActive) {
        if (!_isSugarRushConstant) _sugarRushTimeCounter -= dt;
        if (_sugarRushTimeCounter <= 0.0f) {
            isSugarRushActive = false;
            SetAnimTrigger("IdleRun");
        }
        return;
    }
    if (_isSugarRushConstant) return;
    if (_curSugarRushFat > 0.0f)
        SetSugarRushFat(_curSugarRushFat -
                        dt * _sugarRushFatDecreasePerSecondCoef * GetCurrentNeededFatForSugarRushStart());
}

REGISTER_COMPONENT(Character);
