#pragma once

// Haptic pulses of a few predefined strengths: a phone's vibration, a gamepad's rumble, or just a
// record in headless runs.

enum class HapticKind { Selection, LightImpact, MediumImpact, RigidImpact };

namespace Haptics {
void Pulse(HapticKind kind);
}  // namespace Haptics
