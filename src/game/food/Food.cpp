#include "game/food/Food.h"

#include <algorithm>
#include <limits>

#include "game/characters/Character.h"
#include "game/characters/PlayerCharacter.h"
#include "game/flow/LevelController.h"
#include "game/food/FightArea.h"
#include "game/food/FoodCreationPoint.h"
#include "game/food/LevelFoodManager.h"
#include "game/foundation/AnimController.h"
#include "platform/Audio.h"
#include "platform/Haptics.h"
#include "platform/Random.h"
#include "platform/Registry.h"
#include "platform/Time.h"

void Food::Describe(TypeBuilder<Food>& type) {
    type.Base<Collectible>()
        .Field("_animController", &Food::_animController)
        .Field("_isSpecialFood", &Food::_isSpecialFood)
        .Field("_specialFoodInitialDelay", &Food::_specialFoodInitialDelay)
        .Range(0, Character::MaxTuning)
        .Field("_isTutorialFood", &Food::_isTutorialFood)
        .Field("_canMove", &Food::_canMove)
        .Field("_fat", &Food::_fat)
        .Validate([](const Food& food, ValidationReport& report) {
            // A spill of lost fat takes each piece's fat off what remains; a fat beyond any
            // character's would stop meaning anything on a label.
            if (!(food._fat > 0.0f)) report.Error("_fat", "must be above 0");
            if (food._fat > Character::MaxTuning) report.Error("_fat", "must be at most 1000000");
        })
        .Field("_isMoving", &Food::_isMoving)
        .Field("_moveDirLerpSpeed", &Food::_moveDirLerpSpeed)
        .Range(0, Character::MaxTuning)
        .Field("_moveRetargetFreqMin", &Food::_moveRetargetFreqMin)
        .Range(0, Character::MaxTuning)
        .Field("_moveRetargetFreqMax", &Food::_moveRetargetFreqMax)
        .Range(0, Character::MaxTuning)
        .Field("_moveSpeed", &Food::_moveSpeed)
        .Range(0, Character::MaxTuningSpeed);
}

// ---- life ------------------------------------------------------------------------------------------

namespace {
// Opponents chasing one food at once, with its creation point: room made as the food is copied.
constexpr size_t CollectListenersRoom = 16;
}  // namespace

void Food::OnCopied(const Component& /*original*/) {
    Event_FoodCollect.Reserve(CollectListenersRoom);
}

void Food::OnCreate() {
    Collectible::OnCreate();
    _speicalFoodInitialDelayTimerCounter = _specialFoodInitialDelay;
    if (_animController) _animController->SetParam(AnimParam_SpecialFood, _isSpecialFood);
    _tr = &GetTransform();
    _initialScale = _tr->LocalScale();
    if (LevelFoodManager* registry = LevelFoodManager::Instance()) registry->AddFoodToList(this);
    _player = PlayerCharacter::Instance();
    if (_player) _player->Event_CurrentFatChange.Subscribe(this, &Food::OnPlayerCurrentFatChange);
}

void Food::OnFirstFrame() {
    Collectible::OnFirstFrame();
    if (!_canMove) _isMoving = false;
    _area = FindMyArea();
    _initialPos = _tr->Position();
    // Without a ground the food keeps its own height.
    if (_area) _initialPos.y = GetGroundY();
    AdjustScaleByPlayerFat();
}

void Food::OnDestroy() {
    Collectible::OnDestroy();
    if (LevelFoodManager* registry = LevelFoodManager::Instance()) registry->RemoveFoodFromList(this);
    if (PlayerCharacter* player = _player.Get())
        player->Event_CurrentFatChange.Unsubscribe(this, &Food::OnPlayerCurrentFatChange);
}

FightArea* Food::Area() const {
    return _area.Get();
}

bool Food::IsLevelStarted() {
    const LevelController* level = LevelController::Instance();
    return level && level->IsLevelStarted();
}

// ---- eating ----------------------------------------------------------------------------------------

bool Food::CanCollect(Character* collector) {
    if (_isSpecialFood && _speicalFoodInitialDelayTimerCounter > 0.0f) return false;
    if (!_isTutorialFood && !IsLevelStarted()) return false;
    if (collector && collector->IsDead()) return false;
    return Collectible::CanCollect(collector);
}

void Food::CollectMe(Character* collector) {
    SetIsCollected(collector);
    if (collector) {
        collector->AddFat(_fat);
        if (collector->IsPlayer()) {
            Audio::Play("munch");
            Haptics::Pulse(HapticKind::Selection);
        }
    }
    _isMoving = false;
    Event_FoodCollect.Raise(this);
}

// ---- the area --------------------------------------------------------------------------------------

// The nearest ground box wins; the first of equally near areas keeps its place.
FightArea* Food::FindMyArea() const {
    const LevelController* level = LevelController::Instance();
    if (!level) return nullptr;
    const Vec3 position = _tr->Position();
    FightArea* best = nullptr;
    float bestDistance = 0.0f;
    for (const Ref<FightArea>& ref : level->FightAreas()) {
        FightArea* area = ref.Get();
        if (!area) continue;
        const float distance = Vec3::Distance(area->GetGroundBounds().ClosestPoint(position), position);
        if (!best || distance < bestDistance) {
            best = area;
            bestDistance = distance;
        }
    }
    return best;
}

float Food::GetGroundY() const {
    const Bounds ground = _area->GetGroundBounds();
    return ground.center.y + ground.extents.y;
}

bool Food::IsPointInsideMyArea(Vec3 point) const {
    const FightArea* area = _area.Get();
    return area && area->GetGroundBounds().Contains(point);
}

// ---- wandering -------------------------------------------------------------------------------------

void Food::OnPhysicsStep() {
    if (!IsLevelStarted()) return;
    const float dt = Time::FixedDeltaTime();
    if (_isSpecialFood && _speicalFoodInitialDelayTimerCounter > 0.0f)
        _speicalFoodInitialDelayTimerCounter -= dt;
    if (!_isMoving) return;
    _moveTimer -= dt;
    if (_moveTimer <= 0.0f) ResetMove();
    const Vec3 position = _tr->Position();
    const Vec3 d = _nextMovePoint - position;
    const float k = Mathf::Clamp01(_moveDirLerpSpeed * dt);
    const Vec3 n = d.Normalized();
    _moveDir.x += (n.x - _moveDir.x) * k;
    _moveDir.z += (n.z - _moveDir.z) * k;
    _moveDir.y = 0.0f;
    _tr->SetPosition(position + _moveDir * (_moveSpeed * dt));
    // Measured before the move, height included.
    if (d.Length() <= WanderArrivalDistance) ResetMove();
}

void Food::ResetMove() {
    _nextMovePoint = FindNewPointToMove();
    _moveTimer = Random::Range(_moveRetargetFreqMin, _moveRetargetFreqMax);
}

namespace {
// One food chooses at a time; the buffer grows to the largest area once and is kept.
std::vector<float>& PointAngles() {
    static std::vector<float> angles;
    return angles;
}
}  // namespace

// Windows of 60 degrees, from straight ahead towards one side; the first point that lies on the
// ground wins. Food with nowhere to go heads back to where it started.
Vec3 Food::FindNewPointToMove() {
    const FightArea* area = _area.Get();
    if (!area || area->Points().empty()) return _initialPos;
    const float side = Random::Range(0.0f, 1.0f) < 0.5f ? 1.0f : -1.0f;
    std::vector<float>& angles = PointAngles();
    MeasurePoints(WanderMaxDistance, angles);
    for (int i = 0; i < WanderAttempts; ++i) {
        const float a = -0.5f * WanderWindowAngle * side + WanderWindowAngle * side * static_cast<float>(i);
        const float b = a + WanderWindowAngle * side;
        const Vec3 point = PickPointInWindow(angles, a, b);
        if (IsPointInsideMyArea(point)) return point;
    }
    return _initialPos;
}

// A creation point within `maxDist` whose signed angle from the food's facing lies in the window,
// or any point of the area when none does.
Vec3 Food::FindRandomPointAroundMe(float minAngle, float maxAngle, float maxDist) {
    std::vector<float>& angles = PointAngles();
    MeasurePoints(maxDist, angles);
    return PickPointInWindow(angles, minAngle, maxAngle);
}

void Food::MeasurePoints(float maxDist, std::vector<float>& angles) const {
    const auto& points = _area->Points();
    const Vec3 position = _tr->Position();
    const Vec3 forward = _tr->Forward();
    angles.resize(points.size());
    for (size_t i = 0; i < points.size(); ++i) {
        angles[i] = std::numeric_limits<float>::quiet_NaN();
        const FoodCreationPoint* point = points[i].Get();
        if (!point) continue;
        const Vec3 v = point->GetTransform().Position() - position;
        if (v.Length() > maxDist) continue;
        // Signed by the vertical part of v x forward; exactly 0 counts as positive.
        angles[i] = Vec3::Angle(v, forward) * Mathf::Sign(Vec3::Cross(v, forward).y);
    }
}

// Counted twice instead of listed, so wandering never allocates; the draws are those of picking
// from a list.
Vec3 Food::PickPointInWindow(const std::vector<float>& angles, float minAngle, float maxAngle) const {
    const auto& points = _area->Points();
    const float lo = std::min(minAngle, maxAngle), hi = std::max(minAngle, maxAngle);
    // Not-a-number is in no window.
    const auto inWindow = [&](size_t i) { return angles[i] >= lo && angles[i] <= hi; };
    int count = 0;
    for (size_t i = 0; i < points.size(); ++i) count += inWindow(i) ? 1 : 0;
    const FoodCreationPoint* chosen = nullptr;
    if (count == 0) {
        chosen = points[static_cast<size_t>(Random::Range(0, static_cast<int>(points.size())))].Get();
        Random::Range(0, 1);  // the pick among the one fallback candidate
    } else {
        int k = Random::Range(0, count);
        for (size_t i = 0; i < points.size(); ++i)
            if (inWindow(i) && k-- == 0) {
                chosen = points[i].Get();
                break;
            }
    }
    if (!chosen) return _initialPos;
    const Vec3 at = chosen->GetTransform().Position();
    return {at.x, GetGroundY() - WanderPointBelowGroundTop, at.z};
}

// ---- size ------------------------------------------------------------------------------------------

void Food::AdjustScaleByPlayerFat() {
    const PlayerCharacter* player = _player.Get();
    if (!player) return;
    const float playerScale = player->GetTransform().LocalScale().x;
    _tr->SetLocalScale(_initialScale * (1.0f + (playerScale - 1.0f) / PlayerScaleDivisor));
}

void Food::OnPlayerCurrentFatChange(Character*, float) {
    AdjustScaleByPlayerFat();
}

REGISTER_COMPONENT(Food);
