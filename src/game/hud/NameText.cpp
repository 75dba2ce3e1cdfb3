/*
 * Writes the player's name or the opponents' shared one into the text on its own object, and
 * resets its world rotation after each frame.
 */
#include "game/hud/NameText.h"

#include "platform/Registry.h"
#include "platform/Text.h"
#include "platform/Transform.h"

REGISTER_COMPONENT(NameText);

void NameText::Describe(TypeBuilder<NameText>& type) {
    type.Field("outlineMaterial", &NameText::outlineMaterial).Field("nameText", &NameText::_nameText);
}

void NameText::OnCreate() {
    _nameText = GetComponent<Text>();
}

void NameText::SetName(bool isPlayer) {
    if (!_nameText) return;
    if (isPlayer) {
        _nameText->SetText(PlayerName);
        _nameText->SetMaterial(outlineMaterial);
    } else {
        // The material is not touched here, so SetName(false) after SetName(true) keeps the
        // outline.
        _nameText->SetText(OpponentName);
    }
}

void NameText::OnAfterFrame() {
    GetTransform().SetRotation(Quat::Euler(WorldTilt, 0.0f, 0.0f));
}
