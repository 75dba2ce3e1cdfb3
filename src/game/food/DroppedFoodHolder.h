#pragma once
#include "platform/Math.h"
#include "platform/Reflection.h"

class Food;
class Rigidbody;

// The carrier of one piece of dropped food: a heavy falling body that flies the food out of a ram.
// The food cannot be eaten in its first moments in the air, and stays in the level when the
// carrier goes.
class DroppedFoodHolder final : public Component {
public:
    static void Describe(TypeBuilder<DroppedFoodHolder>& type);

    static constexpr float CollectibleDelay = 0.6f;
    static constexpr float CarrierLifeTime = 10.0f;
    // Seven times gravity on top of the ordinary gravity: the pieces land quickly.
    static constexpr float ExtraGravityFactor = 7.0f;

    // Fills a freshly created carrier with a copy of the template and throws it with `forceDir`,
    // an ordinary force over one physics step.
    void CreateFood(const Food& foodTemplate, Vec3 forceDir, bool isTutorialFood);
    void MakeFoodCollectible();
    Food* CarriedFood() const;

protected:
    void OnPhysicsStep() override;
    void OnDestroy() override;

private:
    Ref<Rigidbody> _rigid;
    Ref<Food> _food;
};
