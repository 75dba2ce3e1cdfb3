/*
 * Works out each frame which band of screen rows the player's figure and label take up, and sets
 * the hint's vertical anchors so it stays out of that band. The band is measured afresh from the
 * current camera; only the rest height is kept between frames.
 */
#include "game/hud/FingerMoveView.h"

#include <algorithm>

#include "game/characters/PlayerCharacter.h"
#include "game/hud/CharacterUI.h"
#include "platform/Camera.h"
#include "platform/RectTransform.h"
#include "platform/Registry.h"
#include "platform/Screen.h"

REGISTER_COMPONENT(FingerMoveView);

void FingerMoveView::Describe(TypeBuilder<FingerMoveView>& type) {
    type.Base<View>()
        .Field("_figureLocalPoint", &FingerMoveView::_figureLocalPoint)
        .Field("_figureRadius", &FingerMoveView::_figureRadius);
}

void FingerMoveView::OnFrame() {
    auto* rect = GetSceneObject().GetComponent<RectTransform>();
    const PlayerCharacter* player = PlayerCharacter::Instance();
    const Camera* camera = Camera::Main();
    const auto height = static_cast<float>(Screen::Height());
    if (!rect || !player || !camera || height <= 0.0f) return;
    // Negative means not read yet. It has to be read before SetAnchors below first moves the
    // anchors, or the rest height would be lost.
    if (_restShare < 0.0f) _restShare = rect->AnchorMin().y;

    // What must stay uncovered, as a band of screen rows (pixels from the bottom).
    const Transform& body = player->GetTransform();
    const Vec3 centre = body.TransformPoint(_figureLocalPoint);
    const Vec3 up = camera->GetSceneObject().GetTransform().Up();
    const Vec3 at = camera->WorldToScreenPoint(centre);
    // Stepping along the camera's up, not the world's, keeps the ball's projected radius from
    // shrinking when the camera looks down.
    const Vec3 top = camera->WorldToScreenPoint(centre + up * (_figureRadius * body.LossyScale().y));
    const float radius = Vec2::Distance({at.x, at.y}, {top.x, top.y});
    float low = at.y - radius, high = at.y + radius;
    if (const CharacterUI* label = player->CharUI())
        if (const auto* labelRect = label->GetComponent<RectTransform>();
            labelRect && label->GetSceneObject().ActiveInHierarchy()) {
            const Rect r = labelRect->ScreenRect();
            low = std::min(low, r.y);
            high = std::max(high, r.y + r.height);
        }

    const float half = rect->ScreenRect().height * 0.5f;
    float y = _restShare * height;
    // With height 1000, half 50 and rest share 0.3, y is 300; a band of 280 to 500 overlaps it,
    // and 500 clear rows above beat 280 below, so y becomes 750.
    if (y + half > low && y - half < high) y = low >= height - high ? low * 0.5f : (high + height) * 0.5f;
    const float share = std::clamp(y / height, 0.0f, 1.0f);
    const Vec2 anchorMin = rect->AnchorMin(), anchorMax = rect->AnchorMax();
    if (anchorMin.y != share || anchorMax.y != share)
        rect->SetAnchors({anchorMin.x, share}, {anchorMax.x, share});
}
