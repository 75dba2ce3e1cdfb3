#pragma once
#include <vector>

#include "platform/RegistryFwd.h"

class AICharacter;
class ObjectTrigger;

// A volume that releases scripted opponents when something its relay accepts walks in.
class FakeAIActivatorTrig final : public Component {
public:
    static void Describe(TypeBuilder<FakeAIActivatorTrig>& type);

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    void OnObjectEnter(SceneObject& other);

    Ref<ObjectTrigger> _trig;
    std::vector<Ref<AICharacter>> _aiCharacters;
};
