#pragma once
#include <string>
#include <vector>

#include "platform/Event.h"
#include "platform/RegistryFwd.h"

// Relays the trigger-volume visits of its object to listeners, filtered by the visitor's tag.
class ObjectTrigger final : public Component {
public:
    static void Describe(TypeBuilder<ObjectTrigger>& type);

    // The argument is the object that owns the other collider.
    using Deleg_TriggerEnter = Event<SceneObject&>;
    Deleg_TriggerEnter Event_ObjectEnter;
    Deleg_TriggerEnter Event_ObjectStay;
    Deleg_TriggerEnter Event_ObjectExit;

    // Collected food stops relaying for good.
    void SetDead() { _isDead = true; }
    void SetIsAllowedToCheckTrigger(bool isAllowedToCheckTrigger) {
        _isAllowedToCheckTrigger = isAllowedToCheckTrigger;
    }
    bool IsDead() const { return _isDead; }
    void SetValidTags(std::vector<std::string> tags) { _validTags = std::move(tags); }
    // A kept copy reused takes its buffers' room back (see RebuildInPlace), not their entries.
    std::vector<std::string> ReleaseBuffers() { return std::move(_validTags); }
    void AdoptBuffers(std::vector<std::string> tags) {
        tags.clear();
        _validTags = std::move(tags);
    }

protected:
    void OnTriggerEnter(SceneObject& other) override;
    void OnTriggerStay(SceneObject& other) override;
    void OnTriggerLeave(SceneObject& other) override;

private:
    bool Passes(const SceneObject& other) const;

    std::vector<std::string> _validTags;
    bool _isAllowedToCheckTrigger = true;
    bool _isDead = false;
};
