/*
 * Picks the button that a confirm press should reach and the point to tap for it. Find casts a ray
 * at each candidate's centre and keeps a button only if the front hit belongs to it; TapPoint
 * turns the winner into a position.
 */
#include "app/ShownButton.h"

#include "platform/UI.h"
#include "platform/World.h"

Button* ShownButton::Find(int width, int height) {
    Button* best = nullptr;
    int bestOrder = 0;
    for (Button* button : FindObjectsOfType<Button>()) {
        if (!button->Interactable()) continue;
        const auto* rect = button->GetSceneObject().GetComponent<RectTransform>();
        if (!rect) continue;
        const Vec2 centre = rect->ScreenRect().Center();
        if (centre.x < 0 || centre.y < 0 || centre.x >= static_cast<float>(width) ||
            centre.y >= static_cast<float>(height))
            continue;
        EventSystem::RaycastAll(centre, _hits);
        if (_hits.empty() || !_hits.front().object) continue;
        const Transform& top = _hits.front().object->GetTransform();
        const Transform& own = button->GetSceneObject().GetTransform();
        // The front hit may be a label or icon inside the button, so a descendant counts as well
        // as the button itself.
        if (&top != &own && !top.IsChildOf(own)) continue;
        const int order = _hits.front().sortingOrder;
        // Ties go to the later button: orders 0, 5, 5 pick the third.
        if (!best || order >= bestOrder) {
            best = button;
            bestOrder = order;
        }
    }
    return best;
}

std::optional<Vec2> ShownButton::TapPoint(int width, int height) {
    const Button* button = Find(width, height);
    if (!button) return std::nullopt;
    return button->GetSceneObject().GetComponent<RectTransform>()->ScreenRect().Center();
}
