#pragma once
#include "platform/Event.h"
#include "platform/Math.h"
#include "platform/RegistryFwd.h"
#include "platform/World.h"

// The floating virtual joystick: where a press begins becomes the origin, the finger's offset from
// it (limited to a radius that drags the origin along) becomes an axis of length 0..1, handed to
// listeners once every physics step.
class JoystickInputController final : public Component, public Singleton<JoystickInputController> {
public:
    static void Describe(TypeBuilder<JoystickInputController>& type);

    using Deleg_InputActive = Event<Vec2>;
    using Deleg_InputActiveTouchInfo = Event<Vec2, Vec2>;
    using Deleg_OnInputDeactive = Event<>;
    Deleg_InputActive Event_OnStart;
    Deleg_InputActiveTouchInfo Event_OnStart_TouchInfo;
    Deleg_InputActive Event_OnUpdate;
    Deleg_InputActiveTouchInfo Event_OnHold_TouchInfo;
    Deleg_OnInputDeactive Event_OnFinish;

    float TouchMaxRadius() const { return _touchMaxRadius; }
    // Set by the joystick area while a press that began on it is held.
    void SetIsInputRaycastOk(bool ok) { _isInputRaycastOk = ok; }
    // Takes effect at the next physics step.
    void SetIsActive(bool isActive) { _isActive = isActive; }
    bool IsActive() const { return _isActive; }
    void FinishIt();

protected:
    void OnFirstFrame() override;
    void OnPhysicsStep() override { CheckInput(); }

private:
    void CheckInput();
    bool IsAnyTouchDown() const;
    Vec2 GetTouchPos() const;

    bool _activeAtStart = false;
    float _touchMaxRadius = 50.0f;
    float _normalizedDeadZone = 0.0f;
    bool _infinitMovement = false;
    float _autoMoveAcceleration = 60.0f;
    bool _isActive = false;
    bool _isInputValid = false;
    bool _isInvalidTouchHappening = false;
    bool _isTouchJustStarted = false;
    bool _canUseLastTouchPos = false;
    bool _wasMovingAutomatically = false;
    Vec2 _lastTouchStartPos;
    Vec2 _lastTouchPos;
    bool _isInputRaycastOk = false;
};
