#pragma once
#include "platform/Math.h"
#include "platform/RegistryFwd.h"

class Food;
class Rigidbody;

// The carrier of one piece of dropped food: a heavy falling body that flies the food out of a ram.
// The food cannot be eaten in its first moments in the air, and stays in the level when the
// carrier goes. A carrier goes as soon as its job is done (it has landed and its food is edible or
// gone; the food then lies where it was put down), and at the latest after its lifetime: a carrier
// on the ground costs physics and does nothing.
class DroppedFoodHolder final : public Component {
public:
    static void Describe(TypeBuilder<DroppedFoodHolder>& type);

    static constexpr float CollectibleDelay = 0.6f;
    static constexpr float CarrierLifeTime = 10.0f;
    // Seven times gravity on top of the ordinary gravity: the pieces land quickly.
    static constexpr float ExtraGravityFactor = 7.0f;
    // A contact whose normal rises at least this much (its y, of 1) holds the carrier up: it has
    // landed. A wall's side does not.
    static constexpr float LandedNormalY = 0.5f;

    // Fills a freshly created carrier with a copy of the template and throws it with `forceDir`,
    // an ordinary force over one physics step.
    void CreateFood(const Food& foodTemplate, Vec3 forceDir, bool isTutorialFood);
    void MakeFoodCollectible();
    Food* CarriedFood() const;

protected:
    void OnPhysicsStep() override;
    void OnContactBegin(const ContactReport& report) override;
    void OnContactPersist(const ContactReport& report) override;
    void OnDestroy() override;

private:
    bool FoodOut() const;
    void NoteLanding(const ContactReport& report);

    Ref<Rigidbody> _rigid;
    Ref<Food> _food;
    bool _foodCollectible = false;
    bool _landed = false;  // held up by something since the last physics step
    bool _leaving = false;
};
