#include "platform/Button.h"

REGISTER_COMPONENT(Button);

void Button::Describe(TypeBuilder<Button>& type) {
    type.TakesNoSteps();
    type.Field("interactable", &Button::_interactable);
}

void Button::Click() {
    if (!_interactable || !IsActiveAndCreated()) return;
    Event_OnClick.Raise();
}

void Button::OnPointerClick(PointerEventData&) {
    Click();
}
