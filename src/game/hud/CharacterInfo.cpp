/*
 * Keeps the plate current: OnCreate finds the images and the owning character, OnFrame rewrites
 * the weight text until that character dies, and OnAfterFrame resets the rotation.
 */
#include "game/hud/CharacterInfo.h"

#include "game/characters/Character.h"
#include "game/hud/NameText.h"
#include "platform/Image.h"
#include "platform/NumberText.h"
#include "platform/Registry.h"
#include "platform/Rendering.h"
#include "platform/Text.h"
#include "platform/Transform.h"

REGISTER_COMPONENT(CharacterInfo);

void CharacterInfo::Describe(TypeBuilder<CharacterInfo>& type) {
    type.Field("nameText", &CharacterInfo::nameText)
        .Field("fatAmount", &CharacterInfo::fatAmount)
        .Field("fatReference", &CharacterInfo::fatReference)
        .Field("labelColor", &CharacterInfo::labelColor)
        .Field("fatLabels", &CharacterInfo::fatLabels);
}

void CharacterInfo::OnCreate() {
    std::vector<Image*> images;
    GetSceneObject().GetComponentsInChildren(images, true);
    // Replaces whatever the described field held. The tint is applied just this once, so a later
    // change of labelColor does not reach the images.
    fatLabels.assign(images.begin(), images.end());
    for (Image* image : images) image->SetColor(labelColor);
    _character = GetSceneObject().GetComponentInParent<Character>();
}

void CharacterInfo::OnFrame() {
    // With no character to watch, the plate stays up and keeps showing the weight.
    if (const Character* character = _character.Get(); character && character->IsDead()) {
        GetSceneObject().SetActive(false);
        return;
    }
    if (!fatAmount || !fatReference) return;
    // The shortest decimal that reads back as the same weight: 37.5, 150, 0.
    fatAmount->SetText(NumberText::Shortest(fatReference->GetBlendShapeWeight(0)));
}

void CharacterInfo::SetName(bool isPlayer) {
    if (nameText) nameText->SetText(isPlayer ? NameText::PlayerName : NameText::OpponentName);
}

// Overwrites the rotation after each frame, so turns picked up from the parent do not last.
void CharacterInfo::OnAfterFrame() {
    GetTransform().SetRotation(Quat::Euler(NameText::WorldTilt, 0.0f, 0.0f));
}
