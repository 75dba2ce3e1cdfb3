#pragma once
#include "platform/RegistryFwd.h"

// Spawns the death effect where the character stands; the effect looks after itself.
class DieFeedback final : public Component {
public:
    static void Describe(TypeBuilder<DieFeedback>& type);

    void PlayOnDie();

private:
    Ref<SceneObject> dieFeedback;
};
