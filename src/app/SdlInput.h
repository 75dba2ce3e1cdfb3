#pragma once
#include <SDL.h>

#include <cstdint>
#include <functional>

#include "app/headless/InputOp.h"
#include "platform/Input.h"

// Turns SDL's events into the game's input, as input ops handed to one sink (the run feeds and
// records them, so a window's play replays headless). Real touches stay touches; the left mouse
// button, the movement keys (WASD, arrows) and a gamepad's left stick become touch 0, so the
// desktop plays through the same touch path as a phone. The keys and the stick drive a virtual
// finger that goes down on a free point of the joystick area (nothing else catches a press there,
// so a key never presses a button) and leans out in their direction once a physics step has seen
// it down. Enter, Space and the gamepad's A ask for the shown button to be pressed instead.
class SdlInput {
public:
    // Finds where the virtual finger may go down on a screen of that size; false: nowhere.
    using SpotFinder = std::function<bool(int width, int height, float reach, Vec2& out)>;
    using Sink = std::function<void(const InputOp&)>;

    // Without a sink the ops go straight to the game's input.
    SdlInput(int width, int height, Sink sink = {});
    SdlInput(int width, int height, SpotFinder spotFinder, Sink sink = {});

    void Handle(const SDL_Event& event);
    // Once per frame, after the frame's events and before the frame runs, with the physics steps
    // the host has run so far.
    void BeginFrame(uint64_t physicsSteps);
    // A finger down at `at` now and up at the next frame's start: a press of whatever shows there.
    void Tap(Vec2 at);

    bool QuitRequested() const { return _quit; }
    // Enter, Space or the gamepad's A went down since the last call.
    bool TakeConfirm();
    void Resize(int width, int height);
    int Width() const { return _width; }
    int Height() const { return _height; }

    // How far the virtual finger leans out, in pixels: past any joystick radius, so a held key is
    // a full push.
    static constexpr float StickReach = 120.0f;
    static constexpr float GamepadDeadZone = 0.2f;

private:
    enum class Stick { Up, Pressed, Leaning };

    Vec2 ToScreen(float x, float y) const;
    Vec2 StickDirection() const;
    void OnKey(SDL_Scancode code, bool down);
    void Feed(const InputOp& op) { _sink(op); }
    void LeanTo(Vec2 direction, uint64_t physicsSteps);

    int _width;
    int _height;
    SpotFinder _spotFinder;
    Sink _sink;
    bool _quit = false;
    bool _confirm = false;
    bool _mouseDown = false;
    bool _tapDown = false;
    Vec2 _tapAt;
    bool _keyLeft = false, _keyRight = false, _keyUp = false, _keyDown = false;
    Vec2 _gamepad;
    // The virtual finger: where it went down, where it leans, and the physics steps run when it
    // was last put somewhere (a later count means a step has seen it there).
    Stick _stick = Stick::Up;
    Vec2 _stickOrigin;
    Vec2 _lean;
    uint64_t _stickPlacedAt = 0;
};

// The game's name for an SDL key, Key::None for keys the game does not know.
Key KeyFromScancode(SDL_Scancode code);
