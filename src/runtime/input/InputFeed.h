#pragma once
#include "platform/Input.h"

// The one way input reaches the game: the app (SDL events, with the mouse, keyboard and gamepad
// turned into touch 0), tests and the autoplay bot all feed it here. What is fed is sampled at the
// start of the next frame of the current host.
class InputFeed {
public:
    static void TouchDown(int fingerId, Vec2 position);
    static void TouchMove(int fingerId, Vec2 position);
    static void TouchUp(int fingerId);
    // Moves the finger to `position` and lifts it there.
    static void TouchUp(int fingerId, Vec2 position);
    static void MouseMove(Vec2 position);
    static void KeyDown(Key key);
    static void KeyUp(Key key);
    // Takes effect at once (the window was resized); canvases follow at the next frame.
    static void SetScreenSize(int width, int height);
};
