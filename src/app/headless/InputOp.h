#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "platform/Input.h"
#include "platform/Math.h"

// One thing fed to the game's input between two frames: a finger going down, moving or lifting, a
// key going down or up, or the screen changing size. The bot and replays feed only these, and a
// recording keeps them as written here.
struct InputOp {
    enum class Kind : char { Down = 'D', Move = 'M', Up = 'U', KeyDown = 'K', KeyUp = 'R', Screen = 'S' };

    Kind kind = Kind::Move;
    int finger = 0;  // fingers; the screen's width for Screen
    Vec2 position;   // fingers; x = the screen's height for Screen
    Key key = Key::None;

    static InputOp Down(int finger, Vec2 at) { return {Kind::Down, finger, at, Key::None}; }
    static InputOp Move(int finger, Vec2 to) { return {Kind::Move, finger, to, Key::None}; }
    static InputOp Up(int finger, Vec2 at) { return {Kind::Up, finger, at, Key::None}; }
    static InputOp Pressed(Key key) { return {Kind::KeyDown, 0, {}, key}; }
    static InputOp Released(Key key) { return {Kind::KeyUp, 0, {}, key}; }
    static InputOp ScreenSize(int width, int height) {
        return {Kind::Screen, width, {static_cast<float>(height), 0.0f}, Key::None};
    }

    // Hands the op to the runtime's input feed.
    void Apply() const;

    // One space-separated token group, e.g. "D 0 640 216" or "K Space"; floats round-trip exactly.
    std::string ToText() const;
    // Reads one op from the start of `text`, moving `text` past it; none on a malformed op.
    static std::optional<InputOp> Parse(std::string_view& text);

    bool operator==(const InputOp&) const = default;
};
