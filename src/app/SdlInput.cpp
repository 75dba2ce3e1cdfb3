/*
 * Translates SDL events into input ops and hands them to the sink. Mouse, touch and key ops go out
 * as the events arrive, while steering keys and the gamepad's stick also set a direction that
 * BeginFrame turns into a virtual finger once a frame. That finger shares its id with the mouse,
 * so each stays out while the other is down. BeginFrame is given the count of physics steps, from
 * which it tells whether the game has seen the finger's last place.
 */
#include "app/SdlInput.h"

#include <memory>

#include "app/FingerSpot.h"

namespace {
// The finger that the mouse and the virtual finger are; the tap of the shown button has its own,
// and real touches keep their own ids above both.
constexpr int PointerFinger = 0;
constexpr int TapFinger = 1;
constexpr int FirstRealFinger = 2;
}  // namespace

// Uses a FingerSpot to search for the place to press. It is held by a shared_ptr because a
// std::function must be copyable, and its copies then share one finder.
SdlInput::SdlInput(int width, int height, Sink sink)
    : SdlInput(
          width, height,
          [spot = std::make_shared<FingerSpot>()](int w, int h, float reach, Vec2& out) {
              return spot->Find(w, h, reach, out);
          },
          std::move(sink)) {}

SdlInput::SdlInput(int width, int height, SpotFinder spotFinder, Sink sink)
    : _width(width), _height(height), _spotFinder(std::move(spotFinder)), _sink(std::move(sink)) {
    // Without a sink the ops are applied directly. This must be settled before the screen size is
    // fed below.
    if (!_sink) _sink = [](const InputOp& op) { op.Apply(); };
    Feed(InputOp::ScreenSize(width, height));
}

// Reading clears the flag, so several presses between two reads count as one.
bool SdlInput::TakeConfirm() {
    const bool confirm = _confirm;
    _confirm = false;
    return confirm;
}

void SdlInput::Resize(int width, int height) {
    _width = width;
    _height = height;
    Feed(InputOp::ScreenSize(width, height));
}

// SDL counts y down from the top; the game counts it up from the bottom.
Vec2 SdlInput::ToScreen(float x, float y) const {
    // At a height of 720, y 0 becomes 719 and y 719 becomes 0.
    return {x, static_cast<float>(_height) - 1.0f - y};
}

void SdlInput::Handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            _quit = true;
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        // Button and motion events share this case; SDL lays out both with the mouse id in the
        // same place, so it can be read through either.
        case SDL_MOUSEMOTION: {
            // The mouse is a finger only while its button is down, as a phone knows no hovering.
            if (event.motion.which == SDL_TOUCH_MOUSEID) break;  // already seen as a touch
            const bool button = event.type != SDL_MOUSEMOTION;
            if (button && event.button.button != SDL_BUTTON_LEFT) break;
            const Vec2 at =
                button ? ToScreen(static_cast<float>(event.button.x), static_cast<float>(event.button.y))
                       : ToScreen(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
            // A press while the virtual finger is down is dropped, and as _mouseDown stays false
            // its moves and release are dropped too.
            if (event.type == SDL_MOUSEBUTTONDOWN && _stick == Stick::Up) {
                _mouseDown = true;
                Feed(InputOp::Down(PointerFinger, at));
            } else if (event.type == SDL_MOUSEBUTTONUP && _mouseDown) {
                _mouseDown = false;
                Feed(InputOp::Up(PointerFinger, at));
            } else if (event.type == SDL_MOUSEMOTION && _mouseDown) {
                Feed(InputOp::Move(PointerFinger, at));
            }
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const int finger = FirstRealFinger + static_cast<int>(event.tfinger.fingerId);
            // SDL gives touch positions as fractions of the window, so they are scaled by the size
            // first.
            const Vec2 at = ToScreen(event.tfinger.x * static_cast<float>(_width),
                                     event.tfinger.y * static_cast<float>(_height));
            if (event.type == SDL_FINGERDOWN) Feed(InputOp::Down(finger, at));
            if (event.type == SDL_FINGERMOTION) Feed(InputOp::Move(finger, at));
            if (event.type == SDL_FINGERUP) Feed(InputOp::Up(finger, at));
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
            // The range is -32768 to 32767, so full left comes out just beyond -1; StickDirection
            // shortens lengths above 1.
            const float value = static_cast<float>(event.caxis.value) / 32767.0f;
            if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) _gamepad.x = value;
            if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) _gamepad.y = -value;  // stick up is negative
            break;
        }
        case SDL_WINDOWEVENT:
            // The size is taken as pixels; GameWindow has already put the drawable's size into the
            // event.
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
    // Steering keys reach the game as plain keys as well; those without a mapping stop here.
    const Key key = KeyFromScancode(code);
    if (key == Key::None) return;
    Feed(down ? InputOp::Pressed(key) : InputOp::Released(key));
}

Vec2 SdlInput::StickDirection() const {
    // Opposite keys cancel out. Right and up give (1, 1), which is normalized to about (0.71,
    // 0.71), so a diagonal leans no further than a straight direction.
    Vec2 keys{(_keyRight ? 1.0f : 0.0f) - (_keyLeft ? 1.0f : 0.0f),
              (_keyUp ? 1.0f : 0.0f) - (_keyDown ? 1.0f : 0.0f)};
    if (keys.SqrLength() > 0.0f) return keys.Normalized();
    // Reached when no key direction is left. Inside the dead zone the answer is zero, which
    // BeginFrame takes as released; beyond it a partial lean keeps its strength.
    if (_gamepad.Length() < GamepadDeadZone) return {};
    return _gamepad.Length() > 1.0f ? _gamepad.Normalized() : _gamepad;
}

void SdlInput::Tap(Vec2 at) {
    // One tap at a time: another is ignored until BeginFrame has lifted the first.
    if (_tapDown) return;
    Feed(InputOp::Down(TapFinger, at));
    _tapDown = true;
    _tapAt = at;
}

void SdlInput::LeanTo(Vec2 direction, uint64_t physicsSteps) {
    _lean = direction;
    // Noting the step count makes the next change wait for a step that has seen this lean.
    _stickPlacedAt = physicsSteps;
    Feed(InputOp::Move(PointerFinger, _stickOrigin + direction * StickReach));
}

// The joystick reads the finger on physics steps only, and takes the first point a step sees as
// its origin; a frame may run no step at all. So the virtual finger holds still where it went
// down until a step has seen it, and lifts only once a step has seen its last lean: every press,
// however short, steers. While no free spot exists the finger waits.
void SdlInput::BeginFrame(uint64_t physicsSteps) {
    // The tap went down after the previous BeginFrame, so the game has had one frame with it down.
    if (_tapDown) {
        Feed(InputOp::Up(TapFinger, _tapAt));
        _tapDown = false;
    }
    if (_mouseDown) return;
    const Vec2 direction = StickDirection();
    const bool held = direction.SqrLength() > 0.0f;
    // A finger placed at step count 120 is seen once the count is 121; at 120 no step has run
    // since.
    const bool seen = physicsSteps > _stickPlacedAt;
    switch (_stick) {
        case Stick::Up:
            // The search runs only while a direction is held, and again each frame until it finds
            // a spot.
            if (!held || !_spotFinder(_width, _height, StickReach, _stickOrigin)) return;
            Feed(InputOp::Down(PointerFinger, _stickOrigin));
            _stick = Stick::Pressed;
            _lean = direction;
            _stickPlacedAt = physicsSteps;
            return;
        case Stick::Pressed:
            // A release before the first step keeps the last direction, so a short press still
            // leans that way.
            if (held) _lean = direction;
            if (!seen) return;
            LeanTo(_lean, physicsSteps);
            _stick = Stick::Leaning;
            return;
        case Stick::Leaning:
            if (held) {
                // An unchanged direction feeds nothing and leaves the step mark alone, so a later
                // release need not wait again.
                if (direction != _lean) LeanTo(direction, physicsSteps);
                return;
            }
            if (!seen) return;
            // Lifts at the point of the last lean, not back at the origin.
            Feed(InputOp::Up(PointerFinger, _stickOrigin + _lean * StickReach));
            _stick = Stick::Up;
            return;
    }
}

Key KeyFromScancode(SDL_Scancode code) {
    // The offset from the first letter carries over, so Key must list its letters, digits from 1
    // and function keys in unbroken order, as SDL does. Scancode 3 gives Alpha1 plus 2.
    if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z)
        return static_cast<Key>(static_cast<int>(Key::A) + (code - SDL_SCANCODE_A));
    if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9)
        return static_cast<Key>(static_cast<int>(Key::Alpha1) + (code - SDL_SCANCODE_1));
    if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F12)
        return static_cast<Key>(static_cast<int>(Key::F1) + (code - SDL_SCANCODE_F1));
    switch (code) {
        // SDL places 0 after 9, outside the range above, so it needs its own case.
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
