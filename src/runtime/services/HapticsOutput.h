#pragma once

// Where haptic pulses go besides the headless record: the app plugs its gamepad rumble in here.

#include "platform/Haptics.h"

class HapticsOutput {
public:
    virtual ~HapticsOutput() = default;
    virtual void Pulse(HapticKind kind) = 0;
};
