/*
 * Plays each haptic kind as a rumble on the gamepad, if one is set; strength and length both grow
 * from Selection through LightImpact and MediumImpact to RigidImpact.
 */
#include "app/GamepadRumble.h"

namespace {
struct Rumble {
    Uint16 low, high;
    Uint32 milliseconds;
};

Rumble RumbleOf(HapticKind kind) {
    switch (kind) {
        case HapticKind::Selection:
            return {0x0000, 0x3000, 30};
        case HapticKind::LightImpact:
            return {0x2000, 0x5000, 50};
        case HapticKind::MediumImpact:
            return {0x6000, 0x8000, 80};
        case HapticKind::RigidImpact:
            return {0xC000, 0xC000, 120};
    }
    // Reached only by a value outside the four kinds.
    return {0, 0, 0};
}
}  // namespace

void GamepadRumble::Pulse(HapticKind kind) {
    if (!_pad) return;
    const Rumble r = RumbleOf(kind);
    SDL_GameControllerRumble(_pad, r.low, r.high, r.milliseconds);
}
