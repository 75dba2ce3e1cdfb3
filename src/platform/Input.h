#pragma once
#include <utility>

#include "platform/EnumNames.h"
#include "platform/Math.h"

// What the player's fingers and keys did, as sampled at the start of the current frame. Everything
// fed after that sample is seen from the next frame on.

enum class TouchPhase {
    Began,       // went down since the last frame
    Moved,       // moved since the last frame
    Stationary,  // held without moving
    Ended,       // lifted since the last frame; listed for this one frame, as phones report it
};

struct Touch {
    int fingerId = -1;
    Vec2 position;  // pixels, x to the right, y up, origin at the lower-left corner
    TouchPhase phase = TouchPhase::Ended;
};

// clang-format off
enum class Key {
    None,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    UpArrow, DownArrow, LeftArrow, RightArrow,
    Space, Return, Escape, Backspace, Tab,
    LeftShift, RightShift, LeftControl, RightControl,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
};
// clang-format on

namespace Input {
// Touches in the order their fingers went down. A tap that went down and up between two frames
// is still listed for one frame (phase Began); a lifted finger is listed once more with Ended.
int TouchCount();
// A touch with fingerId -1 when `index` is out of range.
Touch GetTouch(int index);
// Where the mouse is; while touches exist, the first touch's position (the last one stays after
// the fingers are lifted, as phones report it).
Vec2 MousePosition();
// The key went down since the last frame (a key held down and repeated by the system does not).
bool GetKeyDown(Key key);
// The key is held.
bool GetKey(Key key);
}  // namespace Input

// Key names as data files and recordings write them.
template <>
struct EnumNames<Key> {
    static constexpr std::pair<Key, const char*> values[] = {
        {Key::None, "None"},
        {Key::A, "A"},
        {Key::B, "B"},
        {Key::C, "C"},
        {Key::D, "D"},
        {Key::E, "E"},
        {Key::F, "F"},
        {Key::G, "G"},
        {Key::H, "H"},
        {Key::I, "I"},
        {Key::J, "J"},
        {Key::K, "K"},
        {Key::L, "L"},
        {Key::M, "M"},
        {Key::N, "N"},
        {Key::O, "O"},
        {Key::P, "P"},
        {Key::Q, "Q"},
        {Key::R, "R"},
        {Key::S, "S"},
        {Key::T, "T"},
        {Key::U, "U"},
        {Key::V, "V"},
        {Key::W, "W"},
        {Key::X, "X"},
        {Key::Y, "Y"},
        {Key::Z, "Z"},
        {Key::Alpha0, "Alpha0"},
        {Key::Alpha1, "Alpha1"},
        {Key::Alpha2, "Alpha2"},
        {Key::Alpha3, "Alpha3"},
        {Key::Alpha4, "Alpha4"},
        {Key::Alpha5, "Alpha5"},
        {Key::Alpha6, "Alpha6"},
        {Key::Alpha7, "Alpha7"},
        {Key::Alpha8, "Alpha8"},
        {Key::Alpha9, "Alpha9"},
        {Key::UpArrow, "UpArrow"},
        {Key::DownArrow, "DownArrow"},
        {Key::LeftArrow, "LeftArrow"},
        {Key::RightArrow, "RightArrow"},
        {Key::Space, "Space"},
        {Key::Return, "Return"},
        {Key::Escape, "Escape"},
        {Key::Backspace, "Backspace"},
        {Key::Tab, "Tab"},
        {Key::LeftShift, "LeftShift"},
        {Key::RightShift, "RightShift"},
        {Key::LeftControl, "LeftControl"},
        {Key::RightControl, "RightControl"},
        {Key::F1, "F1"},
        {Key::F2, "F2"},
        {Key::F3, "F3"},
        {Key::F4, "F4"},
        {Key::F5, "F5"},
        {Key::F6, "F6"},
        {Key::F7, "F7"},
        {Key::F8, "F8"},
        {Key::F9, "F9"},
        {Key::F10, "F10"},
        {Key::F11, "F11"},
        {Key::F12, "F12"},
    };
};
