/*
 * Throws one piece of food and clears the carrier away afterwards. CreateFood must run first: it
 * fills the carrier, pushes it and starts two delays, one that makes the food edible and one that
 * ends the carrier. Contact reports set the landed flag between physics steps, and each step reads
 * it, clears it and adds the extra pull. When the carrier goes, food that still exists is moved
 * out from under it.
 */
#include "game/food/DroppedFoodHolder.h"

#include "game/food/Food.h"
#include "platform/Physics.h"
#include "platform/Registry.h"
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
    // Collection is switched off before the throw and comes back after 0.6 s, through
    // MakeFoodCollectible.
    food->SetIsAllowedToCollected(false);
    food->SetIsTutorialFood(isTutorialFood);
    if (Rigidbody* body = _rigid.Get()) body->AddForce(forceDir, ForceMode::Force);
    Invoke(&DroppedFoodHolder::MakeFoodCollectible, CollectibleDelay, "MakeFoodCollectible");
    Destroy(&GetSceneObject(), CarrierLifeTime);
}

void DroppedFoodHolder::MakeFoodCollectible() {
    _foodCollectible = true;
    if (Food* food = _food.Get()) food->SetIsAllowedToCollected(true);
}

// Its food no longer needs it: edible (it then lies where the carrier put it down), eaten or gone.
bool DroppedFoodHolder::FoodOut() const {
    const Food* food = _food.Get();
    return !food || food->IsCollected() || _foodCollectible;
}

void DroppedFoodHolder::OnPhysicsStep() {
    Rigidbody* body = _rigid.Get();
    if (!body || _leaving) return;
    if (_landed && FoodOut()) {
        // The flag makes any further step before the carrier is gone return early, so destruction
        // is requested here only once.
        _leaving = true;
        Destroy(&GetSceneObject());
        return;
    }
    _landed = false;  // the reports after this step say it again while it lies there
    // Multiplying by the mass makes the added acceleration the same for light and heavy carriers:
    // a mass of 2 gets 14 times gravity as force, which is 7 times gravity as acceleration.
    body->AddForce(Physics::Gravity() * (ExtraGravityFactor * body->Mass()));
}

void DroppedFoodHolder::OnContactBegin(const ContactReport& report) {
    NoteLanding(report);
}

void DroppedFoodHolder::OnContactPersist(const ContactReport& report) {
    NoteLanding(report);
}

void DroppedFoodHolder::NoteLanding(const ContactReport& report) {
    // One supporting point is enough. A unit normal with y of 0.5 leans 60 degrees from upright,
    // so gentler slopes count as ground too.
    for (int i = 0; i < report.pointCount; ++i)
        if (report.Point(i).normal.y >= LandedNormalY) _landed = true;
}

// Uneaten food stays in the level, where it lies.
void DroppedFoodHolder::OnDestroy() {
    Food* food = _food.Get();
    if (!food || food->IsDestroyed()) return;
    // The food is a child of the carrier and would be destroyed with it, so it moves up to the
    // carrier's own parent.
    food->GetTransform().SetParent(GetTransform().Parent(), true);
}

REGISTER_COMPONENT(DroppedFoodHolder);
