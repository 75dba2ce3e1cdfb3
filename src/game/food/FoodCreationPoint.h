#pragma once
#include "platform/Event.h"
#include "platform/RegistryFwd.h"

class Food;

// A place in a fight area that holds at most one food and tells its area when that food is eaten.
// It is free when it has no food or its food object is gone.
class FoodCreationPoint final : public Component {
public:
    static void Describe(TypeBuilder<FoodCreationPoint>& type);

    // The food a point holds and the next one, made there while the eaten one still shows its crumbs.
    static constexpr int FoodsHeldAtOnce = 2;

    using FoodCreationPointEvent = Event<FoodCreationPoint*>;
    FoodCreationPointEvent Event_FoodCollected;

    Food* CurrentFood() const;
    bool IsFree() const { return CurrentFood() == nullptr; }
    // A copy of the template on this point, keeping the template's orientation and size in the world.
    void CreateFood(const Food& foodTemplate);

protected:
    void OnCreate() override;

private:
    void OnFoodCollect(Food* food);
    void SetCurrentFoodIsCollected();

    Ref<Food> _food;
};
