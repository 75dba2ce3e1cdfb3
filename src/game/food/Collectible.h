#pragma once
#include "platform/RegistryFwd.h"

class Character;
class ObjectTrigger;
class ParticleSystem;

// A pick-up: a trigger volume that a character collects by touching it with its collection volume.
// Once collected it hides its visible part, plays its effect and destroys itself a little later.
class Collectible : public Component {
public:
    static void Describe(TypeBuilder<Collectible>& type);

    static constexpr float DefaultDestroyTime = 1.3f;
    static constexpr float ShortestDestroyTime = 0.01f;

    virtual bool CanCollect(Character* collector);
    virtual void CollectMe(Character* collector);
    // The collection effects alone: no fat, no event, so food can also be removed silently.
    void SetIsCollected(Character* character);
    // While false, no visits are reported and nothing can collect this.
    void SetIsAllowedToCollected(bool isAllowedToCollect);
    bool IsCollected() const { return _isCollected; }

protected:
    void OnCreate() override;

private:
    void OnCharEnter(SceneObject& other);
    void OnCharStay(SceneObject& other);
    void SetObjIsIn(SceneObject& other);

    Ref<SceneObject> _mainObj;
    Ref<ParticleSystem> _collectParticle;
    Ref<ObjectTrigger> _objectTrigger;
    float _destroyTime = DefaultDestroyTime;
    bool _isCollected = false;
};
