#pragma once
#include <string>
#include <vector>

#include "platform/Event.h"
#include "platform/PointerHandlers.h"
#include "platform/RegistryFwd.h"

// A call that data wires to a button: a public method without arguments (registered with
// TypeBuilder::Method) of a component on the target object. In data: {target: path, method: Name}.
struct ButtonCall {
    Ref<SceneObject> target;
    std::string method;
};

template <>
struct FieldCodec<ButtonCall> {
    static std::string TypeName() { return "button call"; }
    static bool Load(ButtonCall& out, const DataNode& n, LoadContext& ctx, const FieldInfo& field);
    static void Copy(const ButtonCall& src, ButtonCall& dst, const CloneContext& ctx);
};

// A pressable element: a click (down and up over it) makes the calls wired in data, in order, then
// raises Event_OnClick.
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
    std::vector<ButtonCall> _onClick;
};
