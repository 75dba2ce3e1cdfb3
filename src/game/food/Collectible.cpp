/*
 * Turns trigger visits into at most one collection. Enter and stay reports both run through
 * SetObjIsIn, which finds the character behind the visiting volume, asks CanCollect and hands over
 * to CollectMe. Both of these are virtual, so a derived pick-up can add conditions or rewards,
 * while SetIsCollected does the shared clean-up and sets the flag that stops later visits.
 */
#include "game/food/Collectible.h"

#include "game/characters/Character.h"
#include "game/characters/CharacterCollectTrigger.h"
#include "game/foundation/ObjectTrigger.h"
#include "platform/Particles.h"
#include "platform/Registry.h"
#include "platform/World.h"

void Collectible::Describe(TypeBuilder<Collectible>& type) {
    type.Field("_mainObj", &Collectible::_mainObj)
        .Field("_collectParticle", &Collectible::_collectParticle)
        .Field("_objectTrigger", &Collectible::_objectTrigger)
        .Field("_destroyTime", &Collectible::_destroyTime);
}

void Collectible::OnCreate() {
    if (ObjectTrigger* trigger = _objectTrigger.Get()) {
        trigger->Event_ObjectEnter.Subscribe(this, &Collectible::OnCharEnter);
        trigger->Event_ObjectStay.Subscribe(this, &Collectible::OnCharStay);
    }
    // A zero or negative setting becomes 0.01 s, while the default of 1.3 s stays as it is.
    if (_destroyTime <= 0.0f) _destroyTime = ShortestDestroyTime;
}

void Collectible::OnCharEnter(SceneObject& other) {
    SetObjIsIn(other);
}

void Collectible::OnCharStay(SceneObject& other) {
    SetObjIsIn(other);
}

// Stays count as much as enters: a character standing on food that was not collectible yet eats
// it the moment it becomes so.
void Collectible::SetObjIsIn(SceneObject& other) {
    if (_isCollected) return;
    const CharacterCollectTrigger* collectTrigger = other.GetComponent<CharacterCollectTrigger>();
    Character* owner = collectTrigger ? collectTrigger->owner.Get() : nullptr;
    // A visitor without a collection volume, or whose owner is gone or dead, is ignored.
    if (!owner || owner->IsDead()) return;
    if (CanCollect(owner)) CollectMe(owner);
}

bool Collectible::CanCollect(Character*) {
    return !_isCollected;
}

void Collectible::CollectMe(Character* collector) {
    SetIsCollected(collector);
}

// Can be called directly, without CanCollect or CollectMe, and the character is not used, so null
// is fine. The flag is set before anything else, so a second call returns without replaying the
// effect or scheduling another destruction.
void Collectible::SetIsCollected(Character*) {
    if (_isCollected) return;
    _isCollected = true;
    ObjectTrigger* trigger = _objectTrigger.Get();
    if (trigger) trigger->SetDead();
    if (SceneObject* mainObj = _mainObj.Get()) mainObj->SetActive(false);
    if (ParticleSystem* particle = _collectParticle.Get()) {
        particle->GetSceneObject().SetActive(true);
        particle->Rewind();
        particle->Play();
    }
    if (trigger) {
        trigger->Event_ObjectEnter.Unsubscribe(this, &Collectible::OnCharEnter);
        trigger->Event_ObjectStay.Unsubscribe(this, &Collectible::OnCharStay);
    }
    // The delay keeps the object around after its visible part is hidden, which leaves the effect
    // time to play.
    Destroy(&GetSceneObject(), _destroyTime);
}

void Collectible::SetIsAllowedToCollected(bool isAllowedToCollect) {
    if (ObjectTrigger* trigger = _objectTrigger.Get())
        trigger->SetIsAllowedToCheckTrigger(isAllowedToCollect);
}

REGISTER_COMPONENT(Collectible);
