#include "app/SdlInput.h"

#include <memory>

#include "app/FingerSpot.h"
#include "runtime/input/InputFeed.h"

namespace {
// The finger that SDL reports for touches; real touches keep their own ids above it.
constexpr int kPointerFinger = 0;
constexpr int kFirstRealFinger = 1;
}  // namespace

SdlInput::SdlInput(int width, int height)
    : SdlInput(width, height, [spot = std::make_shared<FingerSpot>()](int w, int h, float reach, Vec2& out) {
          return spot->Find(w, h, reach, out);
      }) {}

SdlInput::SdlInput(int width, int height, SpotFinder spotFinder)
    : _width(width), _height(height), _spotFinder(std::move(spotFinder)) {
    InputFeed::SetScreenSize(width, height);
}

bool SdlInput::TakeConfirm() {
    const bool confirm = _confirm;
    _confirm = false;
    return confirm;
}

void SdlInput::Resize(int width, int height) {
    _width = width;
    _height = height;
    InputFeed::SetScreenSize(width, height);
}

// SDL counts y down from the top; the game counts it up from the bottom.
Vec2 SdlInput::ToScreen(float x, float y) const {
    return {x, static_cast<float>(_height) - 1.0f - y};
}

void SdlInput::Handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            _quit = true;
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION: {
            if (event.motion.which == SDL_TOUCH_MOUSEID) break;  // already seen as a touch
            const bool button = event.type != SDL_MOUSEMOTION;
            if (button && event.button.button != SDL_BUTTON_LEFT) break;
            const Vec2 at =
                button ? ToScreen(static_cast<float>(event.button.x), static_cast<float>(event.button.y))
                       : ToScreen(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
            InputFeed::MouseMove(at);
            if (event.type == SDL_MOUSEBUTTONDOWN && !_stickDown) {
                _mouseDown = true;
                InputFeed::TouchDown(kPointerFinger, at);
            } else if (event.type == SDL_MOUSEBUTTONUP && _mouseDown) {
                _mouseDown = false;
                InputFeed::TouchUp(kPointerFinger, at);
            } else if (event.type == SDL_MOUSEMOTION && _mouseDown) {
                InputFeed::TouchMove(kPointerFinger, at);
            }
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const int finger = kFirstRealFinger + static_cast<int>(event.tfinger.fingerId);
            const Vec2 at = ToScreen(event.tfinger.x * static_cast<float>(_width),
                                     event.tfinger.y * static_cast<float>(_height));
            if (event.type == SDL_FINGERDOWN) InputFeed::TouchDown(finger, at);
            if (event.type == SDL_FINGERMOTION) InputFeed::TouchMove(finger, at);
            if (event.type == SDL_FINGERUP) InputFeed::TouchUp(finger, at);
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (!event.key.repeat) OnKey(event.key.keysym.scancode, event.type == SDL_KEYDOWN);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
            if (event.cbutton.button == SDL_CONTROLLER_BUTTON_A) _confirm = true;
            break;
        case SDL_CONTROLLERAXISMOTION: {
            const float value = static_cast<float>(event.caxis.value) / 32767.0f;
            if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) _gamepad.x = value;
            if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) _gamepad.y = -value;  // stick up is negative
            break;
        }
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                Resize(event.window.data1, event.window.data2);
            break;
        default:
            break;
    }
}

void SdlInput::OnKey(SDL_Scancode code, bool down) {
    switch (code) {
        case SDL_SCANCODE_A:
        case SDL_SCANCODE_LEFT:
            _keyLeft = down;
            break;
        case SDL_SCANCODE_D:
        case SDL_SCANCODE_RIGHT:
            _keyRight = down;
            break;
        case SDL_SCANCODE_W:
        case SDL_SCANCODE_UP:
            _keyUp = down;
            break;
        case SDL_SCANCODE_S:
        case SDL_SCANCODE_DOWN:
            _keyDown = down;
            break;
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER:
        case SDL_SCANCODE_SPACE:
            if (down) _confirm = true;
            break;
        default:
            break;
    }
    const Key key = KeyFromScancode(code);
    if (key == Key::None) return;
    if (down)
        InputFeed::KeyDown(key);
    else
        InputFeed::KeyUp(key);
}

Vec2 SdlInput::StickDirection() const {
    Vec2 keys{(_keyRight ? 1.0f : 0.0f) - (_keyLeft ? 1.0f : 0.0f),
              (_keyUp ? 1.0f : 0.0f) - (_keyDown ? 1.0f : 0.0f)};
    if (keys.SqrLength() > 0.0f) return keys.Normalized();
    if (_gamepad.Length() < kGamepadDeadZone) return {};
    return _gamepad.Length() > 1.0f ? _gamepad.Normalized() : _gamepad;
}

// The virtual finger goes down in one frame and leans out in the next, since the joystick takes
// the first place a press is seen as its origin. While no free spot exists the finger waits.
void SdlInput::BeginFrame() {
    if (_mouseDown) return;
    const Vec2 direction = StickDirection();
    if (direction.SqrLength() == 0.0f) {
        if (_stickDown) InputFeed::TouchUp(kPointerFinger);
        _stickDown = false;
        return;
    }
    if (!_stickDown) {
        if (!_spotFinder(_width, _height, kStickReach, _stickOrigin)) return;
        _stickDown = true;
        InputFeed::TouchDown(kPointerFinger, _stickOrigin);
        return;
    }
    InputFeed::TouchMove(kPointerFinger, _stickOrigin + direction * kStickReach);
}

Key KeyFromScancode(SDL_Scancode code) {
    if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z)
        return static_cast<Key>(static_cast<int>(Key::A) + (code - SDL_SCANCODE_A));
    if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9)
        return static_cast<Key>(static_cast<int>(Key::Alpha1) + (code - SDL_SCANCODE_1));
    if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F12)
        return static_cast<Key>(static_cast<int>(Key::F1) + (code - SDL_SCANCODE_F1));
    switch (code) {
        case SDL_SCANCODE_0:
            return Key::Alpha0;
        case SDL_SCANCODE_UP:
            return Key::UpArrow;
        case SDL_SCANCODE_DOWN:
            return Key::DownArrow;
        case SDL_SCANCODE_LEFT:
            return Key::LeftArrow;
        case SDL_SCANCODE_RIGHT:
            return Key::RightArrow;
        case SDL_SCANCODE_SPACE:
            return Key::Space;
        case SDL_SCANCODE_RETURN:
            return Key::Return;
        case SDL_SCANCODE_ESCAPE:
            return Key::Escape;
        case SDL_SCANCODE_BACKSPACE:
            return Key::Backspace;
        case SDL_SCANCODE_TAB:
            return Key::Tab;
        case SDL_SCANCODE_LSHIFT:
            return Key::LeftShift;
        case SDL_SCANCODE_RSHIFT:
            return Key::RightShift;
        case SDL_SCANCODE_LCTRL:
            return Key::LeftControl;
        case SDL_SCANCODE_RCTRL:
            return Key::RightControl;
        default:
            return Key::None;
    }
}
