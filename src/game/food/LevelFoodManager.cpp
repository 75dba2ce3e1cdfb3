#include "game/food/LevelFoodManager.h"

#include <algorithm>

#include "game/food/DroppedFoodHolder.h"
#include "game/food/Food.h"
#include "game/food/FoodCreationPoint.h"
#include "game/food/FoodPrefabList.h"
#include "game/foundation/GeneralFuncs.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Registry.h"

void LevelFoodManager::Describe(TypeBuilder<LevelFoodManager>& type) {
    type.Field("AllFoodPrefabsList", &LevelFoodManager::AllFoodPrefabsList)
        .Field("_droppedFoodHolderPrefab", &LevelFoodManager::_droppedFoodHolderPrefab)
        .TakesNoSteps();
}

void LevelFoodManager::OnCreate() {
    _currentFoods.reserve(ExpectedFoods);
    if (const FoodPrefabList* list = AllFoodPrefabsList.Get()) {
        _shuffleWorking.reserve(list->Prefabs.size());
        _shuffled.reserve(list->Prefabs.size());
    }
    ReadyFoodForPoints(0);
}

void LevelFoodManager::ReadyFoodForPoints(size_t points) {
    _points += points;
    const size_t onPoints = _points * FoodCreationPoint::FoodsHeldAtOnce;
    const size_t spilled = static_cast<size_t>(SpillsReady) * MaxDroppedPieces;
    if (const FoodPrefabList* list = AllFoodPrefabsList.Get()) {
        for (const Ref<Food>& food : list->Prefabs)
            if (food) ReadyCopies(*food, onPoints + spilled);
        for (const Ref<Food>& food : list->SuperFoodPrefabs)
            if (food) ReadyCopies(*food, onPoints);
    }
    if (const DroppedFoodHolder* carrier = _droppedFoodHolderPrefab.Get()) ReadyCopies(*carrier, spilled);
}

void LevelFoodManager::AddFoodToList(Food* food) {
    if (!food) return;
    for (const Ref<Food>& listed : _currentFoods)
        if (listed.Get() == food) return;
    _currentFoods.emplace_back(food);
}

void LevelFoodManager::RemoveFoodFromList(Food* food) {
    if (!food) return;
    // By handle: a food leaving in its destruction step is found even if it no longer resolves.
    const ObjectHandle handle = Ref<Food>(food).Handle();
    const auto at = std::find_if(_currentFoods.begin(), _currentFoods.end(),
                                 [handle](const Ref<Food>& listed) { return listed.Handle() == handle; });
    if (at != _currentFoods.end()) _currentFoods.erase(at);
}

void LevelFoodManager::CreateDroppedFoodsForDamage(Vec3 pos, Vec3 force, float damage, bool isTutorialFood) {
    if (!(damage > 0.0f)) return;
    const FoodPrefabList* list = AllFoodPrefabsList.Get();
    if (!list || list->Prefabs.empty()) {
        Log::Error("LevelFoodManager has no normal food templates to drop.");
        return;
    }
    float remaining = damage;
    // Each piece takes its fat off what remains; a piece that could not (no template fits) ends
    // the spill rather than looping for ever.
    for (int pieces = 0; remaining > 0.0f && pieces < MaxDroppedPieces; ++pieces) {
        const Food* chosen = PickDroppedTemplate(*list, remaining);
        if (!chosen || !(chosen->Fat() > 0.0f)) return;
        remaining -= chosen->Fat();
        CreateDroppedFood(*chosen, pos, ThrowForce(force), isTutorialFood);
    }
}

// A random template; one heavier than what remains gives way to the first of a shuffled list that
// fits, or, when none fits, to the first of that list (the last piece may overshoot).
// The shuffle goes into kept buffers, so a spill allocates nothing.
const Food* LevelFoodManager::PickDroppedTemplate(const FoodPrefabList& list, float remaining) {
    const Food* chosen = list.GetRandomNormalFood();
    if (!chosen || chosen->Fat() <= remaining) return chosen;
    GeneralFuncs::RandomizeListInto(list.Prefabs, _shuffleWorking, _shuffled);
    for (const Ref<Food>& candidate : _shuffled)
        if (candidate && candidate->Fat() <= remaining) return candidate.Get();
    return _shuffled.front().Get();
}

Vec3 LevelFoodManager::ThrowForce(Vec3 force) {
    const Vec3 n = force.Normalized();
    const float m = force.Length() * ThrowForceCoef + ThrowBaseForce;
    const float rx = Random::Range(ThrowSpreadXMin, ThrowSpreadXMax);
    const float ry = Random::Range(ThrowLiftMin, ThrowLiftMax);
    const float rz = Random::Range(ThrowSpreadZMin, ThrowSpreadZMax);
    return {n.x * rx * m, ry * m, n.z * rz * m};
}

void LevelFoodManager::CreateDroppedFood(const Food& foodTemplate, Vec3 pos, Vec3 forceDir,
                                         bool isTutorialFood) {
    const DroppedFoodHolder* carrier = _droppedFoodHolderPrefab.Get();
    if (!carrier) {
        Log::Error("LevelFoodManager has no dropped-food carrier template.");
        return;
    }
    DroppedFoodHolder* holder = Instantiate(*carrier, pos, Quat::Identity());
    holder->CreateFood(foodTemplate, forceDir, isTutorialFood);
}

REGISTER_COMPONENT(LevelFoodManager);
