/*
 * Forwards a visitor's enter, stay and leave to three events, each behind the same test in Passes.
 */
#include "game/foundation/ObjectTrigger.h"

#include "game/foundation/TagFilter.h"
#include "platform/Registry.h"

void ObjectTrigger::Describe(TypeBuilder<ObjectTrigger>& type) {
    type.TakesNoSteps();
    type.Field("_validTags", &ObjectTrigger::_validTags)
        .Field("_isAllowedToCheckTrigger", &ObjectTrigger::_isAllowedToCheckTrigger);
}

// Switched on, alive, and the visitor's tag listed: tested in that order.
bool ObjectTrigger::Passes(const SceneObject& other) const {
    return _isAllowedToCheckTrigger && !_isDead && TagFilter::Accepts(_validTags, other);
}

void ObjectTrigger::OnTriggerEnter(SceneObject& other) {
    if (Passes(other)) Event_ObjectEnter.Raise(other);
}

void ObjectTrigger::OnTriggerStay(SceneObject& other) {
    if (Passes(other)) Event_ObjectStay.Raise(other);
}

// The test is made afresh at each callback, so a visitor relayed on entering gets no Exit event if
// the relay was switched off or set dead in between.
void ObjectTrigger::OnTriggerLeave(SceneObject& other) {
    if (Passes(other)) Event_ObjectExit.Raise(other);
}

REGISTER_COMPONENT(ObjectTrigger);
