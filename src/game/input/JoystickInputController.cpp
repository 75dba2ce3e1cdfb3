#include "game/input/JoystickInputController.h"

#include "game/foundation/GeneralFuncs.h"
#include "platform/Input.h"
#include "platform/Registry.h"
#include "platform/Time.h"

void JoystickInputController::Describe(TypeBuilder<JoystickInputController>& type) {
    type.Field("_activeAtStart", &JoystickInputController::_activeAtStart)
        .Field("_touchMaxRadius", &JoystickInputController::_touchMaxRadius)
        .Above(0)  // the finger's offset is divided by it
        .Field("_normalizedDeadZone", &JoystickInputController::_normalizedDeadZone)
        .Range(0, 1)
        .Field("_infinitMovement", &JoystickInputController::_infinitMovement)
        .Field("_autoMoveAcceleration", &JoystickInputController::_autoMoveAcceleration);
}

void JoystickInputController::OnFirstFrame() {
    if (_activeAtStart) _isActive = true;
}

void JoystickInputController::FinishIt() {
    _isTouchJustStarted = false;
    _canUseLastTouchPos = false;
    _isInputValid = false;
    _wasMovingAutomatically = false;
    Event_OnFinish.Raise();
}

// On a phone a touch counts only while the joystick area has accepted the press; on a desktop host
// the area's state alone decides.
bool JoystickInputController::IsAnyTouchDown() const {
    return _isInputRaycastOk && (GeneralFuncs::IsItEditorOrWindows() || Input::TouchCount() > 0);
}

Vec2 JoystickInputController::GetTouchPos() const {
    if (GeneralFuncs::IsItEditorOrWindows()) return Input::MousePosition();
    return Input::GetTouch(0).position;
}

void JoystickInputController::CheckInput() {
    if (!_isActive) {
        if (_isInputValid) FinishIt();
        // A press held while off stays ignored once the joystick is back on.
        _isInvalidTouchHappening = IsAnyTouchDown();
        return;
    }
    if (_isInvalidTouchHappening) {
        if (IsAnyTouchDown()) return;
        _isInvalidTouchHappening = false;
    }
    const bool down = IsAnyTouchDown();
    if (!_isInputValid) {
        if (down) {
            _isTouchJustStarted = true;
            _isInputValid = true;
            _lastTouchStartPos = GetTouchPos();
        }
        return;  // the first step of a press only records where it started
    }
    if (down) {
        const Vec2 p = GetTouchPos();
        _lastTouchPos = p;
        _canUseLastTouchPos = true;
        if (_wasMovingAutomatically) _lastTouchStartPos = p;  // a finger back down becomes the origin
        _wasMovingAutomatically = false;
    } else {
        _wasMovingAutomatically = true;
        if (!_infinitMovement || !_canUseLastTouchPos) {
            FinishIt();
            return;
        }
    }

    Vec2 d = _lastTouchPos - _lastTouchStartPos;
    if (_infinitMovement && !IsAnyTouchDown() && d.Length() < _touchMaxRadius) {
        // Finger up: the stick keeps its direction and its deflection grows to full.
        _lastTouchPos += d.Normalized() * (Time::FixedDeltaTime() * _autoMoveAcceleration);
        d = _lastTouchPos - _lastTouchStartPos;
        if (d.Length() > _touchMaxRadius) {
            _lastTouchPos = _lastTouchStartPos + d.Normalized() * _touchMaxRadius;
            d = _lastTouchPos - _lastTouchStartPos;
        }
    }
    if (d.Length() > _touchMaxRadius) {
        // The finger is never clamped: the origin follows it.
        _lastTouchStartPos += d.Normalized() * (d.Length() - _touchMaxRadius);
        d = _lastTouchPos - _lastTouchStartPos;
    }
    const Vec2 axis = d / _touchMaxRadius;
    if (axis.Length() < _normalizedDeadZone) return;

    if (_isTouchJustStarted) {
        _isTouchJustStarted = false;
        Event_OnStart.Raise(axis);
        Event_OnStart_TouchInfo.Raise(_lastTouchStartPos, _lastTouchPos);
    }
    Event_OnUpdate.Raise(axis);
    Event_OnHold_TouchInfo.Raise(_lastTouchStartPos, _lastTouchPos);
}

REGISTER_COMPONENT(JoystickInputController);
