#include "game/food/DroppedFoodHolder.h"

#include "game/food/Food.h"
#include "platform/Physics.h"
#include "platform/World.h"

void DroppedFoodHolder::Describe(TypeBuilder<DroppedFoodHolder>& type) {
    type.Field("_rigid", &DroppedFoodHolder::_rigid).Required().Field("_food", &DroppedFoodHolder::_food);
}

Food* DroppedFoodHolder::CarriedFood() const {
    return _food.Get();
}

void DroppedFoodHolder::CreateFood(const Food& foodTemplate, Vec3 forceDir, bool isTutorialFood) {
    Food* food = Instantiate(foodTemplate, &GetTransform(), false);
    _food = food;
    food->SetIsAllowedToCollected(false);
    food->SetIsTutorialFood(isTutorialFood);
    if (Rigidbody* body = _rigid.Get()) body->AddForce(forceDir, ForceMode::Force);
    Invoke(&DroppedFoodHolder::MakeFoodCollectible, CollectibleDelay, "MakeFoodCollectible");
    Destroy(&GetSceneObject(), CarrierLifeTime);
}

void DroppedFoodHolder::MakeFoodCollectible() {
    if (Food* food = _food.Get()) food->SetIsAllowedToCollected(true);
}

void DroppedFoodHolder::OnPhysicsStep() {
    if (Rigidbody* body = _rigid.Get()) body->AddForce(Physics::Gravity() * (ExtraGravityFactor * body->Mass()));
}

// Uneaten food stays in the level, where it lies.
void DroppedFoodHolder::OnDestroy() {
    Food* food = _food.Get();
    if (!food || food->IsDestroyed()) return;
    food->GetTransform().SetParent(GetTransform().Parent(), true);
}

REGISTER_COMPONENT(DroppedFoodHolder);
