/*
 * Keeps food appearing on an area's creation points. Creation gathers the points, dresses the
 * surfaces and subscribes to the showdown; activation lays the first batch and lets the frame step
 * work. That step then runs the showdown burst, the ordinary stream and the super food, each on
 * its own timer. Placements go through CreateFoodOnPoint, which raises a shared count of living
 * food, and the points' collection notices lower it. The count paces the ordinary stream, while
 * the player's fat against the average steers the super food's timing and the choice of points.
 */
#include "game/food/FightArea.h"

#include <algorithm>

#include "game/arena/Ground.h"
#include "game/arena/Wall.h"
#include "game/characters/Character.h"
#include "game/characters/PlayerCharacter.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelController.h"
#include "game/food/Food.h"
#include "game/food/FoodCreationPoint.h"
#include "game/food/FoodPrefabList.h"
#include "game/food/LevelFoodManager.h"
#include "game/foundation/GeneralFuncs.h"
#include "platform/Physics.h"
#include "platform/Random.h"
#include "platform/Registry.h"
#include "platform/Time.h"

void FightArea::Describe(TypeBuilder<FightArea>& type) {
    type.Field("_groundCollider", &FightArea::_groundCollider)
        .Field("_ground", &FightArea::_ground)
        .Field("_walls", &FightArea::_walls)
        .Field("_autoActivate", &FightArea::_autoActivate)
        .Field("_initialFoodCount", &FightArea::_initialFoodCount)
        .Field("_showDownInitialFoodCount", &FightArea::_showDownInitialFoodCount)
        .Field("_showTimerCoef", &FightArea::_showTimerCoef)
        .Field("_minAliveFoods", &FightArea::_minAliveFoods)
        .Field("_maxAliveFoods", &FightArea::_maxAliveFoods)
        .Field("_minDelayBetweenCreations", &FightArea::_minDelayBetweenCreations)
        .Field("_maxDelayBetweenCreations", &FightArea::_maxDelayBetweenCreations)
        .Field("_superFoodCreationTimeMin", &FightArea::_superFoodCreationTimeMin)
        .Field("_superFoodCreationTimeMax", &FightArea::_superFoodCreationTimeMax)
        .Field("_superFoodDistToPlayerMin", &FightArea::_superFoodDistToPlayerMin)
        .Field("_superFoodDistToPlayerMax", &FightArea::_superFoodDistToPlayerMax)
        .Field("_superFoodCreationTimeRandomizeFactor", &FightArea::_superFoodCreationTimeRandomizeFactor)
        .Field("_showInitialFoodCreationBetweenTime", &FightArea::_showInitialFoodCreationBetweenTime)
        .Validate(&FightArea::CheckAliveBounds);
}

// The pacing divides by the difference of the two bounds.
void FightArea::CheckAliveBounds(const FightArea& area, ValidationReport& report) {
    if (area._maxAliveFoods <= area._minAliveFoods)
        report.Error("_maxAliveFoods",
                     "must be above _minAliveFoods (" + std::to_string(area._minAliveFoods) + ")");
}

// ---- layout --------------------------------------------------------------------------------------

Bounds FightArea::GetGroundBounds() const {
    if (const Collider* ground = _groundCollider.Get()) return ground->WorldBounds();
    // Without a ground collider the area reports a box of no size at its own position.
    return {GetTransform().Position(), Vec3::Zero()};
}

void FightArea::CollectPoints() {
    std::vector<FoodCreationPoint*> found;
    GetSceneObject().GetComponentsInChildren(found, false);
    _points.assign(found.begin(), found.end());
    // One entry per point is the most these lists need: a point is subscribed once, and the near
    // list is a subset of all points.
    _subscribedPoints.reserve(_points.size());
    _near.reserve(_points.size());
    _shuffleWorking.reserve(_points.size());
    _shuffled.reserve(_points.size());
}

// ---- steps ---------------------------------------------------------------------------------------

void FightArea::OnCreate() {
    // The points come first, because the food manager is told how many there are.
    CollectPoints();
    if (LevelFoodManager* food = LevelFoodManager::Instance()) food->ReadyFoodForPoints(_points.size());
    DressArena();
    if (LevelController* level = LevelController::Instance())
        level->Event_ShowDownStart.Subscribe(this, &FightArea::OnShowDownStart);
}

// Every wall but the last takes the level's wall material; the last keeps the scene's. The
// tutorial keeps the scene's materials throughout.
void FightArea::DressArena() {
    const LevelController* level = LevelController::Instance();
    const GameManager* game = GameManager::Instance();
    if (!game || (level && level->IsTutorialLevel())) return;
    const LevelRecord& record = game->CurLevelLoadInfo();
    const auto& walls = game->WallMaterials();
    const auto& grounds = game->GroundMaterials();
    const auto wallIndex = static_cast<size_t>(record.WallsMaterialIndex);
    // An index outside the list leaves the scene's materials in place. The loop tests i + 1
    // instead of subtracting from the unsigned size, so an empty wall list is skipped rather than
    // wrapping round; with four walls, walls 0 to 2 are changed.
    if (record.WallsMaterialIndex >= 0 && wallIndex < walls.size())
        for (size_t i = 0; i + 1 < _walls.size(); ++i)
            if (Wall* wall = _walls[i].Get()) wall->SetMaterial(walls[wallIndex]);
    const auto groundIndex = static_cast<size_t>(record.GroundMaterialIndex);
    if (Ground* ground = _ground.Get();
        ground && record.GroundMaterialIndex >= 0 && groundIndex < grounds.size())
        ground->SetMaterial(grounds[groundIndex]);
}

void FightArea::OnFirstFrame() {
    // Activation comes before the timer is set, so the first pause already reflects the first
    // batch. With the default bounds and all 15 foods placed it is 0.5 s; with none placed it
    // would be 0.1 s.
    if (_autoActivate) ActivateIt();
    ResetTimer();
}

void FightArea::ActivateIt() {
    if (_isActivated) return;
    _isActivated = true;
    const bool showDown = IsShowDownActive();
    // This is a number of attempts: one that finds no free point places nothing and is not
    // repeated.
    for (int i = 0; i < _initialFoodCount; ++i) TryCreateFoodNextNormalFood(showDown);
}

void FightArea::OnFrame() {
    // A showdown that starts before activation is still noted by its handler, but its burst waits
    // here until the area is active.
    if (!_isActivated) return;
    const float dt = Time::DeltaTime();
    RunShowDownBurst(dt);
    RunNormalStream(dt);
    RunSuperFood(dt);
}

bool FightArea::IsShowDownActive() {
    const LevelController* level = LevelController::Instance();
    return level && level->IsShowDownActive();
}

// ---- the three kinds of timed food -----------------------------------------------------------------

// One burst food a frame at most; an attempt without a free point still counts.
void FightArea::RunShowDownBurst(float dt) {
    if (!_needsCreateFoodForShowDownStart) return;
    _showInitialFoodCreationTimer -= dt;
    if (!(_showInitialFoodCreationTimer < 0.0f)) return;
    // The gap restarts in full, with no carry-over from a long frame. At 60 frames a second a gap
    // of 0.03 s lasts two frames, so 30 attempts take about one second. The burst does not check
    // _maxAliveFoods.
    _showInitialFoodCreationTimer = _showInitialFoodCreationBetweenTime;
    TryCreateFoodNextNormalFood(true);
    --_showDownInitialFoodsCounter;
    if (_showDownInitialFoodsCounter <= 0) _needsCreateFoodForShowDownStart = false;
}

// The pause stands still while the area has its most food alive.
void FightArea::RunNormalStream(float dt) {
    if (_currentNumOfFoods >= _maxAliveFoods) return;
    _timer -= dt;
    if (_timer > 0.0f) return;
    // The pause is set before the new food is counted, and it restarts even when no food could be
    // placed. During the showdown this stream lays super food as well.
    ResetTimer();
    TryCreateFoodNextNormalFood(IsShowDownActive());
}

// Without a free point the attempt repeats next frame, with a fresh period and distance.
void FightArea::RunSuperFood(float dt) {
    _superFoodTimer += dt;
    // The period is worked out anew each frame, so a change in the player's fat can shorten or
    // lengthen a wait already under way.
    if (!(_superFoodTimer > CalcMinTimeToCreateSuperFood())) return;
    // With the default factor of 0.3 the next period is scaled by 0.7 to 1.3. The first period
    // uses a scale of 1.
    _curSuperFoodTimeRandomCoef =
        1.0f + Random::Range(-_superFoodCreationTimeRandomizeFactor, _superFoodCreationTimeRandomizeFactor);
    const float distance = Random::Range(_superFoodDistToPlayerMin, _superFoodDistToPlayerMax);
    if (CreateSuperFoodAroundPlayer(distance)) _superFoodTimer = 0.0f;
}

void FightArea::ResetTimer() {
    // The share runs from 0 at the lower bound to 1 at the upper, and the clamp covers counts
    // outside them. With bounds 5 and 20, 15 living foods give 10/15, so the pause is 0.1 + 0.6 *
    // 0.667 = 0.5 s, or 0.15 s in the showdown. Fewer foods mean a shorter pause.
    const float f = Mathf::Clamp01(static_cast<float>(_currentNumOfFoods - _minAliveFoods) /
                                   static_cast<float>(_maxAliveFoods - _minAliveFoods));
    _timer = _minDelayBetweenCreations + (_maxDelayBetweenCreations - _minDelayBetweenCreations) * f;
    if (IsShowDownActive()) _timer *= _showTimerCoef;
}

float FightArea::CalcMinTimeToCreateSuperFood() const {
    // With the default times a player at half the average fat gives t = 0 and 6 s, at the average
    // t = 0.5 and 11 s, and at 1.5 times the average or more t = 1 and 16 s, each before the
    // random scale.
    const float t = Mathf::Clamp01(GetPlayerFatRatioToAverageFat() - SuperFoodRatioOffset);
    return _curSuperFoodTimeRandomCoef *
           (_superFoodCreationTimeMin + (_superFoodCreationTimeMax - _superFoodCreationTimeMin) * t);
}

// Divides the player's fat by the mean, so a value below 1 means a player lighter than average:
// living characters of 30, 60 and 90 have a mean of 60, and a player at 30 gets 0.5. The result is
// a neutral 1 when there is no level, player, living character or positive mean to compare with.
float FightArea::GetPlayerFatRatioToAverageFat() const {
    const LevelController* level = LevelController::Instance();
    const PlayerCharacter* player = PlayerCharacter::Instance();
    if (!level || !player || level->AliveChars().empty()) return 1.0f;
    float sum = 0.0f;
    int count = 0;
    for (const Ref<Character>& c : level->AliveChars())
        if (const Character* character = c.Get()) {
            sum += character->CurrentFatAmount();
            ++count;
        }
    if (count == 0) return 1.0f;
    const float mean = sum * (1.0f / static_cast<float>(count));
    if (!(mean > 0.0f)) return 1.0f;
    return player->CurrentFatAmount() / mean;
}

// ---- placing food --------------------------------------------------------------------------------

void FightArea::TryCreateFoodNextNormalFood(bool isSpecialFood) {
    FoodCreationPoint* point = FindBestCreationPoint();
    // With no free point, no food list or no template the attempt ends quietly, and the callers
    // carry on as if it had been made.
    if (!point) return;
    const LevelFoodManager* registry = LevelFoodManager::Instance();
    const FoodPrefabList* list = registry ? registry->AllFoodPrefabsList.Get() : nullptr;
    if (!list) return;
    const Food* foodTemplate = isSpecialFood ? list->GetRandomSuperFood() : list->GetRandomNormalFood();
    if (foodTemplate) CreateFoodOnPoint(*foodTemplate, *point);
}

void FightArea::CreateFoodOnPoint(const Food& foodTemplate, FoodCreationPoint& point) {
    point.CreateFood(foodTemplate);
    const bool subscribed =
        std::any_of(_subscribedPoints.begin(), _subscribedPoints.end(),
                    [&point](const Ref<FoodCreationPoint>& p) { return p.Get() == &point; });
    // Points are used again and again, but each may be subscribed only once: a second subscription
    // would take two off the count for one eaten food.
    if (!subscribed) {
        point.Event_FoodCollected.Subscribe(this, &FightArea::OnPointFoodCollected);
        _subscribedPoints.emplace_back(&point);
    }
    ++_currentNumOfFoods;
}

void FightArea::OnPointFoodCollected(FoodCreationPoint*) {
    --_currentNumOfFoods;
}

FoodCreationPoint* FightArea::FirstFreeShuffled(const std::vector<Ref<FoodCreationPoint>>& points) {
    // The shuffle goes into the two working lists, so the order of the given points stays as it
    // was. Both lists are overwritten by each call.
    GeneralFuncs::RandomizeListInto(points, _shuffleWorking, _shuffled);
    for (const Ref<FoodCreationPoint>& point : _shuffled)
        if (point && point->IsFree()) return point.Get();
    return nullptr;
}

// Near the player while it is light and little food is around it; anywhere free otherwise.
FoodCreationPoint* FightArea::FindBestCreationPoint() {
    _near.clear();
    int occupied = 0;
    if (const PlayerCharacter* player = PlayerCharacter::Instance()) {
        const Vec3 at = player->GetTransform().Position();
        for (const Ref<FoodCreationPoint>& point : _points) {
            if (!point || !(Vec3::Distance(point->GetTransform().Position(), at) < NearPlayerDistance))
                continue;
            _near.push_back(point);
            // Occupied points join the near list too, because their number lowers the chance
            // worked out below.
            occupied += point->IsFree() ? 0 : 1;
        }
    }
    const float ratio = GetPlayerFatRatioToAverageFat();
    // Each part pulls the chance down as it grows: with 4 points taken nearby and a ratio of 1 it
    // is 0.6 * 0.6 * 0.5 + 0.1 = 0.28. It reaches 0.7 with no near point taken and a ratio of 0,
    // and falls to 0.1 with 10 or more taken or a ratio of 2 or more.
    const float chance = static_cast<float>(NearOccupiedCap - Mathf::Clamp(occupied, 0, NearOccupiedCap)) /
                             static_cast<float>(NearOccupiedCap) * NearChanceScale *
                             ((FatRatioCap - Mathf::Clamp(ratio, 0.0f, FatRatioCap)) * 0.5f) +
                         NearChanceBase;
    if (GeneralFuncs::CheckChange(chance))
        if (FoodCreationPoint* point = FirstFreeShuffled(_near)) return point;
    // Reached when the roll fails or no near point is free. The near points are still among the
    // candidates here. Without a player the near list is empty, so the choice always ends up here.
    return FirstFreeShuffled(_points);
}

// The free point whose distance to the player is closest to the one asked for; the first of equals.
FoodCreationPoint* FightArea::FindCreationPointAroundPlayer(float roughDistToPlayer) const {
    const PlayerCharacter* player = PlayerCharacter::Instance();
    if (!player) return nullptr;
    const Vec3 at = player->GetTransform().Position();
    FoodCreationPoint* best = nullptr;
    float bestDifference = 0.0f;
    for (const Ref<FoodCreationPoint>& ref : _points) {
        FoodCreationPoint* point = ref.Get();
        if (!point || !point->IsFree()) continue;
        const float difference =
            std::fabs(Vec3::Distance(point->GetTransform().Position(), at) - roughDistToPlayer);
        // The first free point is taken whatever its distance, so the starting difference of 0 is
        // never compared. For a wish of 20 and points at 12, 26 and 14, the differences are 8, 6
        // and 6, and the point at 26 wins.
        if (!best || difference < bestDifference) {
            best = point;
            bestDifference = difference;
        }
    }
    return best;
}

// Returns true only when food was really placed, since the caller restarts its timer on that
// answer alone.
bool FightArea::CreateSuperFoodAroundPlayer(float roughDistToPlayer) {
    FoodCreationPoint* point = FindCreationPointAroundPlayer(roughDistToPlayer);
    if (!point) return false;
    const LevelFoodManager* registry = LevelFoodManager::Instance();
    const FoodPrefabList* list = registry ? registry->AllFoodPrefabsList.Get() : nullptr;
    const Food* foodTemplate = list ? list->GetRandomSuperFood() : nullptr;
    if (!foodTemplate) return false;
    CreateFoodOnPoint(*foodTemplate, *point);
    return true;
}

// ---- the showdown --------------------------------------------------------------------------------

// Normal food goes silently (its point stays taken until the food object is gone, and it still
// counts as alive); super food stays; then the burst begins.
void FightArea::OnShowDownStart() {
    for (const Ref<FoodCreationPoint>& point : _points) {
        Food* food = point ? point->CurrentFood() : nullptr;
        // Calling SetIsCollected directly skips CollectMe, so no character is credited with the
        // food.
        if (food && !food->IsSpecialFood()) food->SetIsCollected(nullptr);
    }
    _needsCreateFoodForShowDownStart = true;
    // The first burst food comes after one full gap, not in the same moment as the clearing.
    _showInitialFoodCreationTimer = _showInitialFoodCreationBetweenTime;
    _showDownInitialFoodsCounter = _showDownInitialFoodCount;
}

REGISTER_COMPONENT(FightArea);
