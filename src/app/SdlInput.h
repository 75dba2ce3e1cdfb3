#pragma once
#include <SDL.h>

#include <functional>

#include "platform/Input.h"

// Turns SDL's events into the game's input. Real touches stay touches; the left mouse button, the
// movement keys (WASD, arrows) and a gamepad's left stick become touch 0, so the desktop plays
// through the same touch path as a phone. The keys and the stick drive a virtual finger that goes
// down on a free point of the joystick area (nothing else catches a press there, so a key never
// presses a button) and, from the next frame, leans out in their direction. Enter, Space and the
// gamepad's A ask for the shown button to be pressed instead.
class SdlInput {
public:
    // Finds where the virtual finger may go down on a screen of that size; false: nowhere.
    using SpotFinder = std::function<bool(int width, int height, float reach, Vec2& out)>;

    SdlInput(int width, int height);
    SdlInput(int width, int height, SpotFinder spotFinder);

    void Handle(const SDL_Event& event);
    // Once per frame, after the frame's events and before the frame runs.
    void BeginFrame();

    bool QuitRequested() const { return _quit; }
    // Enter, Space or the gamepad's A went down since the last call.
    bool TakeConfirm();
    void Resize(int width, int height);
    int Width() const { return _width; }
    int Height() const { return _height; }

    // How far the virtual finger leans out, in pixels: past any joystick radius, so a held key is
    // a full push.
    static constexpr float kStickReach = 120.0f;
    static constexpr float kGamepadDeadZone = 0.2f;

private:
    Vec2 ToScreen(float x, float y) const;
    Vec2 StickDirection() const;
    void OnKey(SDL_Scancode code, bool down);

    int _width;
    int _height;
    SpotFinder _spotFinder;
    Vec2 _stickOrigin;
    bool _quit = false;
    bool _confirm = false;
    bool _mouseDown = false;
    bool _stickDown = false;
    bool _keyLeft = false, _keyRight = false, _keyUp = false, _keyDown = false;
    Vec2 _gamepad;
};

// The game's name for an SDL key, Key::None for keys the game does not know.
Key KeyFromScancode(SDL_Scancode code);
