#pragma once
#include <string>
#include <vector>

#include "platform/Event.h"
#include "platform/Physics.h"
#include "platform/RegistryFwd.h"

// Relays the solid contacts of its object to listeners, filtered by the other object's tag, so that
// whoever cares about a contact need not sit on the collider's object nor filter by itself.
class ObjectCollision final : public Component {
public:
    static void Describe(TypeBuilder<ObjectCollision>& type);

    using Deleg_ObjectCollider = Event<const ContactReport&>;
    Deleg_ObjectCollider Event_ObjectEnter;
    Deleg_ObjectCollider Event_ObjectStay;
    Deleg_ObjectCollider Event_ObjectExit;

    void SetIsOneTimeUse(bool isOneTimeUse) { _isOneTimeUse = isOneTimeUse; }
    bool IsDead() const { return _isDead; }
    void SetValidTags(std::vector<std::string> tags) { _validTags = std::move(tags); }

protected:
    void OnContactBegin(const ContactReport& other) override;
    void OnContactPersist(const ContactReport& other) override;
    void OnContactEnd(const ContactReport& other) override;

private:
    bool IsTagOK(const SceneObject& otherObj) const;

    std::vector<std::string> _validTags;
    bool _isOneTimeUse = false;
    bool _isDead = false;
};
