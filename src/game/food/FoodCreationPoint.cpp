/*
 * Copies a food template onto the point, listens for that copy being eaten, then lets go of it and
 * raises the point's own event.
 */
#include "game/food/FoodCreationPoint.h"

#include "game/food/Food.h"
#include "platform/Log.h"
#include "platform/Registry.h"
#include "platform/World.h"

void FoodCreationPoint::Describe(TypeBuilder<FoodCreationPoint>& type) {
    type.TakesNoSteps();
}

void FoodCreationPoint::OnCreate() {
    GetTransform().ReserveChildren(FoodsHeldAtOnce);
}

Food* FoodCreationPoint::CurrentFood() const {
    return _food.Get();
}

// Meant for a free point: a food already held would stay subscribed but no longer match _food.
void FoodCreationPoint::CreateFood(const Food& foodTemplate) {
    Food* food = Instantiate(foodTemplate, &GetTransform(), true);
    food->GetTransform().SetLocalPosition(Vec3::Zero());
    _food = food;
    food->Event_FoodCollect.Subscribe(this, &FoodCreationPoint::OnFoodCollect);
}

void FoodCreationPoint::OnFoodCollect(Food* food) {
    if (food != _food.Get()) {
        Log::Error("FoodCreationPoint's food is not equal to the parameter.");
        return;
    }
    SetCurrentFoodIsCollected();
}

void FoodCreationPoint::SetCurrentFoodIsCollected() {
    if (Food* food = _food.Get())
        food->Event_FoodCollect.Unsubscribe(this, &FoodCreationPoint::OnFoodCollect);
    // Cleared before the event goes out, so a listener finds the point free and can create the
    // next food at once.
    _food.Reset();
    Event_FoodCollected.Raise(this);
}

REGISTER_COMPONENT(FoodCreationPoint);
