#pragma once
#include "platform/Reflection.h"
#include "platform/Transform.h"
#include "platform/World.h"

class FoodFever;

// The level scene's registry of its UI pieces. So far: the root of the character labels and the
// food fever banner.
class UIManager final : public Component, public Singleton<UIManager> {
public:
    static void Describe(TypeBuilder<UIManager>& type);

    Ref<Transform> CharUIRootTr;
    Ref<::FoodFever> FoodFever;
};
