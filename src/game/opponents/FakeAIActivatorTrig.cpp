/*
 * Links a trigger to a list of scripted opponents: it subscribes to the enter event on creation,
 * leaves it on destruction and answers each entry by calling TryStartFakeAI on the listed
 * opponents. Later entries change nothing for those already released, since that method checks for
 * it.
 */
#include "game/opponents/FakeAIActivatorTrig.h"

#include "game/foundation/ObjectTrigger.h"
#include "game/opponents/AICharacter.h"
#include "platform/Registry.h"

REGISTER_COMPONENT(FakeAIActivatorTrig);

void FakeAIActivatorTrig::Describe(TypeBuilder<FakeAIActivatorTrig>& type) {
    type.TakesNoSteps()
        .Field("_trig", &FakeAIActivatorTrig::_trig)
        .Required()
        .Field("_aiCharacters", &FakeAIActivatorTrig::_aiCharacters);
}

void FakeAIActivatorTrig::OnCreate() {
    if (ObjectTrigger* trig = _trig.Get())
        trig->Event_ObjectEnter.Subscribe(this, &FakeAIActivatorTrig::OnObjectEnter);
}

void FakeAIActivatorTrig::OnDestroy() {
    if (ObjectTrigger* trig = _trig.Get())
        trig->Event_ObjectEnter.Unsubscribe(this, &FakeAIActivatorTrig::OnObjectEnter);
}

void FakeAIActivatorTrig::OnObjectEnter(SceneObject&) {
    for (const Ref<AICharacter>& ai : _aiCharacters)
        if (AICharacter* character = ai.Get()) character->TryStartFakeAI();  // gone ones are skipped
}
