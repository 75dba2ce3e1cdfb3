#include "app/FingerSpot.h"

#include <algorithm>
#include <cmath>

#include "game/input/JoystickRaycastChecker.h"

namespace {
constexpr int Rings = 8;  // the search walks out from the centre in this many rings
constexpr int PointsPerRing = 16;
}  // namespace

bool FingerSpot::IsFree(Vec2 screenPoint) {
    EventSystem::RaycastAll(screenPoint, _hits);
    if (_hits.empty()) return false;
    const SceneObject* top = _hits.front().object.Get();
    return top && top->GetComponent<JoystickRaycastChecker>() != nullptr;
}

bool FingerSpot::Find(int width, int height, float reach, Vec2& out) {
    const Vec2 centre{static_cast<float>(width) * 0.5f, static_cast<float>(height) * 0.5f};
    if (IsFree(centre)) {
        out = centre;
        return true;
    }
    // Keep the lean inside the screen where the screen is big enough for it.
    const float marginX = std::min(reach, centre.x * 0.8f), marginY = std::min(reach, centre.y * 0.8f);
    const Vec2 span{centre.x - marginX, centre.y - marginY};
    for (int ring = 1; ring <= Rings; ++ring) {
        const float r = static_cast<float>(ring) / Rings;
        for (int k = 0; k < PointsPerRing; ++k) {
            // Straight down first: the lower middle of the screen is where a thumb rests.
            const float a = -Pi * 0.5f + static_cast<float>(k) * 2.0f * Pi / PointsPerRing;
            const Vec2 p{centre.x + std::cos(a) * span.x * r, centre.y + std::sin(a) * span.y * r};
            if (IsFree(p)) {
                out = p;
                return true;
            }
        }
    }
    return false;
}
