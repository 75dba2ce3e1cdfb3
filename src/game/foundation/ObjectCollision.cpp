/*
 * Passes contact begin, persist and end reports on to three matching events once the other
 * object's tag is accepted; a dead relay raises nothing more.
 */
#include "game/foundation/ObjectCollision.h"

#include "game/foundation/TagFilter.h"
#include "platform/Registry.h"

void ObjectCollision::Describe(TypeBuilder<ObjectCollision>& type) {
    type.TakesNoSteps();
    type.Field("_validTags", &ObjectCollision::_validTags)
        .Field("_isOneTimeUse", &ObjectCollision::_isOneTimeUse);
}

bool ObjectCollision::IsTagOK(const SceneObject& otherObj) const {
    return TagFilter::Accepts(_validTags, otherObj);
}

void ObjectCollision::OnContactBegin(const ContactReport& other) {
    if (_isDead || !other.other || !IsTagOK(*other.other)) return;
    // A one-time relay dies on its first accepted contact, whether or not anyone listens.
    if (_isOneTimeUse) _isDead = true;
    // With _isOneTimeUse set, this is the only event listeners get: _isDead is already true here
    // and is not reset, so Stay and Exit for the same contact are dropped.
    Event_ObjectEnter.Raise(other);
}

void ObjectCollision::OnContactPersist(const ContactReport& other) {
    if (_isDead || !other.other || !IsTagOK(*other.other)) return;
    Event_ObjectStay.Raise(other);
}

void ObjectCollision::OnContactEnd(const ContactReport& other) {
    if (_isDead || !other.other || !IsTagOK(*other.other)) return;
    Event_ObjectExit.Raise(other);
}

REGISTER_COMPONENT(ObjectCollision);
