/*
 * Hands out random food templates from two lists, both draws going through one helper.
 */
#include "game/food/FoodPrefabList.h"

#include "game/food/Food.h"
#include "platform/Random.h"
#include "platform/Registry.h"

void FoodPrefabList::Describe(TypeBuilder<FoodPrefabList>& type) {
    type.Field("Prefabs", &FoodPrefabList::Prefabs)
        .Field("SuperFoodPrefabs", &FoodPrefabList::SuperFoodPrefabs)
        .TakesNoSteps();
}

Food* FoodPrefabList::DrawFrom(const std::vector<Ref<Food>>& list) {
    if (list.empty()) return nullptr;
    // A list of three draws index 0, 1 or 2; an entry whose template is gone keeps its share and
    // yields null.
    return list[static_cast<size_t>(Random::Range(0, static_cast<int>(list.size())))].Get();
}

Food* FoodPrefabList::GetRandomNormalFood() const {
    return DrawFrom(Prefabs);
}

Food* FoodPrefabList::GetRandomSuperFood() const {
    return DrawFrom(SuperFoodPrefabs);
}

REGISTER_COMPONENT(FoodPrefabList);
