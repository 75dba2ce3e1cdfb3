/*
 * Lets data files wire a button to methods on other objects, and runs those calls when it is
 * clicked. Loading a ButtonCall checks that the target has a component with the named method, but
 * stores only the object and the name. Click repeats the same FindCall search each time, so the
 * component is chosen at the click, not at load. Pointer clicks take the same path as a direct
 * call of Click.
 */
#include "platform/Button.h"

#include "platform/Registry.h"
#include "platform/SceneObject.h"

REGISTER_COMPONENT(Button);

namespace {
// The first component of the object whose type lets data call `method`.
const MethodInfo* FindCall(const SceneObject& target, const std::string& method, Component** owner) {
    // Component order decides between two components that both have the method. owner is written
    // only when one is found.
    for (const auto& c : target.Components()) {
        if (c->IsDestroyed() || !c->GetTypeInfo()) continue;
        if (const MethodInfo* m = c->GetTypeInfo()->FindMethod(method)) {
            *owner = c.get();
            return m;
        }
    }
    return nullptr;
}
}  // namespace

bool FieldCodec<ButtonCall>::Load(ButtonCall& out, const DataNode& n, LoadContext& ctx, const FieldInfo&) {
    const DataNode* target = n.IsMap() ? n.Find("target") : nullptr;
    const DataNode* method = n.IsMap() ? n.Find("method") : nullptr;
    if (!target || !method || !method->IsScalar() || n.entries.size() != 2) {
        ctx.Error(n, "expected {target: path, method: Name}, got " + n.Describe());
        return false;
    }
    bool ok = true;
    SceneObject* object = RefResolve::Object(*target, ctx, ok);
    if (!ok) return false;
    Component* owner = nullptr;
    if (!FindCall(*object, method->scalar, &owner)) {
        ctx.Error(*method,
                  "'" + object->Name() + "' has no component with a method '" + method->scalar + "'");
        return false;
    }
    // Written only after every check has passed, so a failed load leaves out unchanged.
    out.target = object;
    out.method = method->scalar;
    return true;
}

void FieldCodec<ButtonCall>::Copy(const ButtonCall& src, ButtonCall& dst, const CloneContext& ctx) {
    dst.target = static_cast<SceneObject*>(ctx.Remap(src.target.Get()));
    dst.method = src.method;
}

void Button::Describe(TypeBuilder<Button>& type) {
    type.TakesNoSteps();
    type.Field("interactable", &Button::_interactable).Field("onClick", &Button::_onClick);
}

void Button::Click() {
    if (!_interactable || !IsActiveAndCreated()) return;
    for (const ButtonCall& call : _onClick) {
        const SceneObject* target = call.target.Get();
        Component* owner = nullptr;
        // A target that is gone, or no longer has the method, is skipped, and the later calls
        // still run.
        if (const MethodInfo* m = target ? FindCall(*target, call.method, &owner) : nullptr) m->call(*owner);
    }
    Event_OnClick.Raise();
}

void Button::OnPointerClick(PointerEventData&) {
    Click();
}
