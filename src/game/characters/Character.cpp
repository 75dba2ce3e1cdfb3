/*
 * Runs a fighter's body from its first frame to its death. Gains and losses come in through AddFat
 * and RemoveFat, and both go on to SetFat, which derives collider, mesh, scale and animation speed
 * from the fat and then tells the listeners. Gains can also fill a gauge that starts a timed sugar
 * rush; a loss empties it and may end in Die. The frame step counts pushes down, while the physics
 * step turns the body, measures its movement and runs the rush and bounce timers. OnCreate must
 * come before any push, because it records the damping that is restored afterwards.
 */
#include "game/characters/Character.h"

#include <algorithm>
#include <cmath>

#include "game/characters/CharacterThemeProvider.h"
#include "game/characters/RamRules.h"
#include "game/flow/LevelController.h"
#include "game/foundation/AnimController.h"
#include "game/foundation/ObjectCollision.h"
#include "game/hud/CharacterUI.h"
#include "game/hud/UIManager.h"
#include "platform/Animation.h"
#include "platform/Particles.h"
#include "platform/Physics.h"
#include "platform/Registry.h"
#include "platform/Rendering.h"
#include "platform/Time.h"
#include "platform/World.h"

// A Required or Range qualifies the Field just before it, so nothing may be slipped in between.
// The lower bound of _sugarRushStartNeededFat is above 0 because SetSugarRushFat compares with >=:
// a need of 0 would let a character without fat start a rush on an empty gauge.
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
    // Seeded here so that the first physics step measures movement from the starting place and not
    // from the origin.
    _previousPos = GetTransform().Position();
    if (_objectCollision) _objectCollision->Event_ObjectEnter.Subscribe(this, &Character::OnObjectEnter);
    if (_rigid) {
        // Read before a push can change them; CheckAndRunIsPushed puts these two values back when
        // the push ends.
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
    // Chosen before the label is made, since TryInstantiateCharUI hands the colour to the label's
    // Init.
    _uiColor = IsPlayer() ? CharacterThemeProvider::PlayerColor : CharacterThemeProvider::GetRandomColor();
    if (_showUI) TryInstantiateCharUI();
    // Going through SetFat makes size, collider and listeners agree from the start. An initial fat
    // of 0 does not kill, because SetFat makes no test for death.
    SetFat(_initialFat);
    if (LevelController* level = LevelController::Instance()) level->AddCharacterToList(this);
}

// Push time runs on frame time; the rush and the bounce guard run on the fixed step instead.
void Character::OnFrame() {
    CheckAndRunIsPushed();
}

void Character::OnPhysicsStep() {
    const float dt = Time::FixedDeltaTime();
    Transform& tr = GetTransform();
    const Vec3 position = tr.Position();
    if (!_isDead) {
        // Covers a share of the remaining angle each step, so the turn starts fast and eases out.
        // With a step of 0.02 s and the default 14 the share is 0.28.
        tr.SetRotation(Quat::Slerp(tr.Rotation(), targetLookRotation, dt * _maxRotationSpeed));
        if (isMoving) {
            // This is the distance covered in one step, not divided by time: 0.3 units give 3. A
            // different physics step length would therefore change the animation parameter.
            _moveAnimParam = 10.0f * (position - _previousPos).Length();
            if (_animController) _animController->SetParam(AnimParam_Move, _moveAnimParam);
        }
    }
    UpdateSugarRush();
    UpdateReflectDelay();
    // Must be taken before _previousPos is overwritten below. The result keeps the length of the
    // step, whereas the fallback for standing still has length 1.
    _previousMoveDir = position - _previousPos;
    // Standing still, walls bounce the character along its facing.
    if (_previousMoveDir.SqrLength() < 1e-10f) _previousMoveDir = tr.Forward().Normalized();
    _previousPos = position;
}

// Die removes the label as well; this covers a character that is destroyed while still alive.
void Character::OnDestroy() {
    if (CharacterUI* ui = _charUI.Get()) Destroy(&ui->GetSceneObject());
}

// Null as long as no label has been made.
CharacterUI* Character::CharUI() const {
    return _charUI.Get();
}

void Character::OnObjectEnter(const ContactReport& record) {
    MyCollisionEnter(record);
}

// A rush already under way gets a full new timer instead of its remaining time, with the length
// ResetSugarRushTimer chooses.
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
    // Not limited to 1: fat 100 gives t = 10, and each use below sets its own clamp.
    const float t = fat / MeshBlendMaxFat;
    // Radius and blend weight both stop growing at fat 15, where t = 1.5: the radius reaches 0.5 +
    // 0.2 = 0.7 and the weight 150. Beyond that only the scale grows, up to 14 at fat 260.
    if (_capsuleCollider) _capsuleCollider->SetRadius(0.5f + Mathf::Clamp(t / 7.5f, 0.0f, 0.2f));
    if (_mesh) _mesh->SetBlendShapeWeight(0, Mathf::Clamp(t * 100.0f, 0.0f, 150.0f));
    const float s = Mathf::Clamp(1.0f + 0.5f * t, 1.0f, 14.0f);
    Transform& tr = GetTransform();
    tr.SetLocalScale({s, s, s});
    // The growth beyond normal size. Fat 100 gives scale 6, so a = 5 and the parameter is 1 - 5 /
    // 15, about 0.67; larger bodies soon meet the floor of 0.65.
    const float a = tr.LocalScale().x - 1.0f;
    if (_animController)
        _animController->SetParam("MoveSpeedCoef", Mathf::Clamp(1.0f - a / (a + 10.0f), 0.65f, 1.0f));
    // Raised last so that listeners already see the new scale, which the player's camera offset is
    // read from.
    Event_CurrentFatChange.Raise(this, _currentFatAmount);
}

// A negative or NaN amount counts as 0, so this can't be used to take fat away. The gauge is fed
// only if the fat after the meal is strictly above _sugarRushProcessMinFat: with the default 150,
// going from 140 to 160 puts the whole 20 into the gauge, while ending on exactly 150 adds
// nothing.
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
    // SetFat stops at 0, so a loss of 60 from 50 leaves 0. Listeners hear of that 0 before Die
    // runs.
    SetFat(_currentFatAmount - NonNegative(fatAmount));
    SetSugarRushFat(0.0f);  // every loss empties the gauge
    if (_currentFatAmount <= AlmostZero) Die();
}

// The factor k blends between a fixed speed (0) and one proportional to scale (1). With k = 0.25,
// scale 6 and a maximum of 100 this gives 100 * (0.75 + 1.5) = 225, and 450 in a rush with factor
// 2.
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
    // Set before the checks, so one call uses up the attempt even if the prefab or the UI manager
    // is absent.
    _isCharUIInstantiated = true;
    UIManager* ui = UIManager::Instance();
    if (!_charUIPrefab || !ui) return;
    _charUI = Instantiate(*_charUIPrefab, ui->CharUIRootTr.Get(), false);
    _charUI->Init(this, _uiColor, IsPlayer());
}

// ---- pushes, wall bounces and death ------------------------------------------------------------

void Character::BellyPush(Vec3 force, float duration, const std::string& animTrigger) {
    // While this is set the player's stick is ignored; CheckAndRunIsPushed clears it.
    isPushed = true;
    _pushTimeCounter = duration;  // a new push overrides the time left of an earlier one
    if (_rigid) {
        _rigid->SetDrag(_pushedRigidDrag);
        _rigid->SetAngularDrag(_pushedRigidAngularDrag);
    }
    if (!animTrigger.empty()) SetAnimTrigger(animTrigger.c_str());
    if (_rigid) _rigid->AddForce(force, ForceMode::Impulse);
    // Rewinding before Play restarts the effect, so a push that follows closely on another shows
    // its own burst.
    if (ParticleSystem* vfx = _vfx_Push.Get()) {
        vfx->GetSceneObject().SetActive(true);
        vfx->Rewind();
        vfx->Play();
    }
}

// Ends a push once its time is used up and gives the body its own damping back. A dead character
// is skipped, so one that dies while pushed keeps the pushed damping.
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
    // Set before anything is announced, so a listener that calls back into Die, AddFat or
    // RemoveFat changes nothing.
    _isDead = true;
    SetAnimTrigger(AnimParam_Die);
    if (_vfx_Die_Prefab) {
        ParticleSystem* vfx = Instantiate(*_vfx_Die_Prefab, GetTransform().Position(), Quat::Identity());
        vfx->Rewind();
        vfx->Play();
    }
    if (CharacterUI* ui = _charUI.Get()) Destroy(&ui->GetSceneObject());
    // An opponent's object stays for 3 seconds after death; the player's is not destroyed here.
    if (!IsPlayer()) Destroy(&GetSceneObject(), 3.0f);
    // The level is told before the listeners of Event_OnDie are.
    if (LevelController* level = LevelController::Instance()) level->RemoveCharacterFromList(this);
    Event_OnDie.Raise(this);
}

// ---- rams ----------------------------------------------------------------------------------------

bool Character::ConsumeHandledBy(const Character* other) {
    for (auto it = _collisionHandlersInThisUpdate.begin(); it != _collisionHandlersInThisUpdate.end(); ++it)
        if (it->Get() == other) {
            // Erasing invalidates the iterator, so the loop has to be left at once. One entry
            // answers for one contact.
            _collisionHandlersInThisUpdate.erase(it);
            return true;
        }
    return false;
}

// Lists a handler once at most. ConsumeHandledBy takes back a single entry, so a duplicate would
// stay behind and swallow a later contact between the same two.
void Character::SetCharCollisionIsHandled(Character* handler) {
    for (const Ref<Character>& listed : _collisionHandlersInThisUpdate)
        if (listed.Get() == handler) return;
    _collisionHandlersInThisUpdate.emplace_back(handler);
}

// Each contact between two characters is resolved once, by the first of the two to hear of it;
// the other one's callback only takes back the guard entry.
void Character::MyCollisionEnter(const ContactReport& record) {
    if (_isDead) return;
    // Null for contacts with things that are not characters, which end here.
    Character* other = record.other ? record.other->GetComponent<Character>() : nullptr;
    if (!other || other == this || other->_isDead) return;
    // Comes before the point check, so the entry is taken back even when this side's report has no
    // points.
    if (ConsumeHandledBy(other)) return;
    // Point(0) below needs at least one contact point.
    if (record.pointCount < 1) return;
    RamRules::Resolve(*this, *other, record.Point(0).normal);
}

// ---- sugar rush ----------------------------------------------------------------------------------

float Character::GetCurrentNeededFatForSugarRushStart() const {
    // Heavier characters need more: at fat 200 the defaults ask for 150 + 200 * 0.2 = 190.
    return _sugarRushStartNeededFat + _currentFatAmount * _sugarRushStartNeededExtraCurFatCoef;
}

// Sets the gauge, never below 0, and starts a rush when it is full. The start calls this method
// again with 0, so listeners then hear 0 twice: from the inner call and from the outer one, which
// reads the field afresh.
void Character::SetSugarRushFat(float sugarRushFat) {
    const bool wasRunning = isSugarRushActive;
    _curSugarRushFat = std::max(sugarRushFat, 0.0f);
    if (!wasRunning && _curSugarRushFat >= GetCurrentNeededFatForSugarRushStart()) TryStartSugarRush();
    Event_CurrentSugarRushFatChange.Raise(this, _curSugarRushFat);
}

void Character::TryStartSugarRush() {
    if (_isDead) return;
    // Must precede SetSugarRushFat(0), whose nested call then sees a running rush and can't start
    // another.
    isSugarRushActive = true;
    SetAnimTrigger(AnimParam_Roll);
    // Without a fresh timer the next physics step would find the count at 0 and end the rush
    // immediately.
    ResetSugarRushTimer();
    SetSugarRushFat(0.0f);
    MySugarRushStart();
    Event_SugarRushStart.Raise(this);
}

// With the defaults a rush lasts 5 s, or 5 * 2 = 10 s during the showdown.
void Character::ResetSugarRushTimer() {
    const LevelController* level = LevelController::Instance();
    const bool showDown = level && level->IsShowDownActive();
    _sugarRushTimeCounter = _sugarRushDuration * (showDown ? _showDownSugarRushDurationCoef : 1.0f);
}

// Either runs the rush down or drains the gauge, not both in one step. A constant sugar rush state
// freezes whichever applies: the timer stands still, or the gauge keeps its level.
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
    // The drain is a share of the current need, so it grows with fat: at a need of 190 and the
    // default 0.1 the gauge loses 19 per second.
    if (_curSugarRushFat > 0.0f)
        SetSugarRushFat(_curSugarRushFat -
                        dt * _sugarRushFatDecreasePerSecondCoef * GetCurrentNeededFatForSugarRushStart());
}

REGISTER_COMPONENT(Character);
