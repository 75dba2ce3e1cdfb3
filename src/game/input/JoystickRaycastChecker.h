#pragma once
#include <vector>

#include "platform/EventSystem.h"
#include "platform/PointerHandlers.h"
#include "platform/RegistryFwd.h"

// A transparent element over the area where the joystick may be used, behind the buttons. It tells
// the joystick whether the current press began on this area, so a press on a button never moves
// the character.
class JoystickRaycastChecker final : public Component,
                                     public IPointerDownHandler,
                                     public IPointerUpHandler,
                                     public IInitializePotentialDragHandler {
public:
    static void Describe(TypeBuilder<JoystickRaycastChecker>& type);

    void OnInitializePotentialDrag(PointerEventData& data) override;
    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;

    bool IsOn() const { return _isOn; }

private:
    bool GetIsPointerHovering();

    bool _isOn = false;
    std::vector<RaycastResult> _hits;  // reused: one raycast per press
};
