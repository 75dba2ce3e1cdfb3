/*
 * Turns pointer events on the joystick area into one flag on the joystick controller. A press must
 * pass a raycast test before it raises the flag, and a release lowers it only if this object had
 * raised it, so _isOn pairs the two calls. Both handlers look the controller up anew and do
 * without it when there is none.
 */
#include "game/input/JoystickRaycastChecker.h"

#include "game/input/JoystickInputController.h"
#include "platform/Input.h"
#include "platform/PointerEventData.h"
#include "platform/Registry.h"
#include "platform/SceneObject.h"

void JoystickRaycastChecker::Describe(TypeBuilder<JoystickRaycastChecker>& type) {
    type.TakesNoSteps();
}

// Any movement counts as a drag at once.
void JoystickRaycastChecker::OnInitializePotentialDrag(PointerEventData& data) {
    data.useDragThreshold = false;
}

void JoystickRaycastChecker::OnPointerDown(PointerEventData& data) {
    if (_isOn) return;
    // A drag that began on another object cannot start the joystick; one that began here can.
    if (data.dragging && data.pointerDrag.Get() != &GetSceneObject()) return;
    if (!GetIsPointerHovering()) return;
    _isOn = true;
    if (JoystickInputController* joystick = JoystickInputController::Instance())
        joystick->SetIsInputRaycastOk(true);
}

void JoystickRaycastChecker::OnPointerUp(PointerEventData&) {
    if (!_isOn) return;
    _isOn = false;
    if (JoystickInputController* joystick = JoystickInputController::Instance())
        joystick->SetIsInputRaycastOk(false);
}

// Only a press whose topmost element is this area counts; a button or panel above refuses it.
bool JoystickRaycastChecker::GetIsPointerHovering() {
    PointerEventData fresh;
    fresh.position = Input::MousePosition();
    EventSystem::RaycastAll(fresh, _hits);
    return !_hits.empty() && _hits.front().object.Get() == &GetSceneObject();
}

REGISTER_COMPONENT(JoystickRaycastChecker);
