#pragma once
#include <SDL.h>

#include "runtime/services/HapticsOutput.h"

// The game's haptic pulses as a rumble of the first gamepad, where one is plugged in.
class GamepadRumble final : public HapticsOutput {
public:
    void SetGamepad(SDL_GameController* pad) { _pad = pad; }
    void Pulse(HapticKind kind) override;

private:
    SDL_GameController* _pad = nullptr;
};
