#pragma once
#include <vector>

#include "platform/RegistryFwd.h"

class Food;

// The level's food templates: normal food, and super food (special food, kept at the showdown).
class FoodPrefabList final : public Component {
public:
    static void Describe(TypeBuilder<FoodPrefabList>& type);

    std::vector<Ref<Food>> Prefabs;
    std::vector<Ref<Food>> SuperFoodPrefabs;

    // A template drawn uniformly; null, without a draw, from an empty list.
    Food* GetRandomNormalFood() const;
    Food* GetRandomSuperFood() const;

private:
    static Food* DrawFrom(const std::vector<Ref<Food>>& list);
};
