#pragma once
#include "platform/Event.h"
#include "platform/PointerHandlers.h"
#include "platform/Reflection.h"

// A pressable element: a click (down and up over it) raises Event_OnClick.
class Button final : public Component, public IPointerClickHandler {
public:
    static void Describe(TypeBuilder<Button>& type);

    Event<> Event_OnClick;

    bool Interactable() const { return _interactable; }
    void SetInteractable(bool interactable) { _interactable = interactable; }

    // Presses the button as a click would: nothing while it is inactive or not interactable.
    void Click();

    void OnPointerClick(PointerEventData& data) override;

private:
    bool _interactable = true;
};
