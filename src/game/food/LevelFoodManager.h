#pragma once
#include <vector>

#include "platform/Math.h"
#include "platform/RegistryFwd.h"
#include "platform/World.h"

class DroppedFoodHolder;
class Food;
class FoodPrefabList;

// One per level scene: the registry of every food that exists (opponents pick their targets from
// it), the level's food templates, and the thrower of the food a lost ram knocks out.
class LevelFoodManager final : public Component, public Singleton<LevelFoodManager> {
public:
    static void Describe(TypeBuilder<LevelFoodManager>& type);

    // Room for a busy level's food, made before play so that registering (and every food
    // listening to the player's fat) allocates nothing.
    static constexpr size_t ExpectedFoods = 256;
    // A ram never spills more pieces than this, whatever the templates weigh.
    static constexpr int MaxDroppedPieces = 15;
    // Copies are made ready as the level loads, so that play never builds one: each food template
    // for all the level's creation points full of it (FoodCreationPoint::FoodsHeldAtOnce each),
    // and carriers, and normal food of each template, for this many full spills at once.
    static constexpr int SpillsReady = 8;
    // The throw: its strength grows with the push, plus a base that always lifts the piece.
    static constexpr float ThrowForceCoef = 0.13f;
    static constexpr float ThrowBaseForce = 125.0f;
    static constexpr float ThrowSpreadXMin = 0.1f, ThrowSpreadXMax = 2.0f;
    static constexpr float ThrowLiftMin = 0.7f, ThrowLiftMax = 1.3f;
    static constexpr float ThrowSpreadZMin = 0.6f, ThrowSpreadZMax = 0.9f;

    Ref<FoodPrefabList> AllFoodPrefabsList;

    // The registry itself, in order of registration; a reader that reorders copies it first.
    const std::vector<Ref<Food>>& CurrentFoods() const { return _currentFoods; }
    void AddFoodToList(Food* food);
    void RemoveFoodFromList(Food* food);

    // Turns lost fat into pieces of normal food whose fat adds up to at least `damage`, all thrown
    // from `pos` mostly along the horizontal direction of `force`, and upwards.
    void CreateDroppedFoodsForDamage(Vec3 pos, Vec3 force, float damage, bool isTutorialFood);
    void CreateDroppedFood(const Food& foodTemplate, Vec3 pos, Vec3 forceDir, bool isTutorialFood);

    // A fight area's creation points join the level's, and copies are made ready for them; the
    // area calls it as it is created.
    void ReadyFoodForPoints(size_t points);

protected:
    void OnCreate() override;

private:
    const Food* PickDroppedTemplate(const FoodPrefabList& list, float remaining);
    static Vec3 ThrowForce(Vec3 force);

    Ref<DroppedFoodHolder> _droppedFoodHolderPrefab;
    std::vector<Ref<Food>> _currentFoods;
    std::vector<Ref<Food>> _shuffleWorking;  // room for the spill's shuffle of the templates
    std::vector<Ref<Food>> _shuffled;
    size_t _points = 0;  // the creation points of the level's fight areas
};
