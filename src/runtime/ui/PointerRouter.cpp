/*
 * Turns pointer input into handler calls, with one record per pointer id that lives from down to
 * up. Down fixes the pressed object and the drag target for the whole gesture. Move works from
 * those and does no hit test, while Up tests again to decide on a click. A move or up whose id has
 * no record is ignored.
 */
#include "runtime/ui/PointerRouter.h"

#include "platform/EventSystem.h"
#include "platform/Transform.h"

namespace {

template <class Handler>
bool HandlesOn(const SceneObject& object) {
    // An inactive handler does not count, so HandlerAbove goes on to the ancestors.
    for (const auto& c : object.Components())
        if (dynamic_cast<Handler*>(c.get()) && c->IsActiveAndCreated()) return true;
    return false;
}

// The element that handles this kind of event for a hit: the hit object or its nearest ancestor
// with such a handler, so a press on a button's caption reaches the button.
template <class... Handlers>
SceneObject* HandlerAbove(SceneObject* start) {
    // One of the listed types is enough: an object with only an end-drag handler stops the search,
    // even if its parent handles the drag itself.
    for (Transform* t = start ? &start->GetTransform() : nullptr; t; t = t->Parent())
        if ((HandlesOn<Handlers>(t->GetSceneObject()) || ...)) return &t->GetSceneObject();
    return nullptr;
}

// Calls every live handler of the object. The list is taken first, since a handler may add or
// destroy components.
template <class Handler, class Call>
void Send(SceneObject* object, Call call) {
    if (!object) return;
    std::vector<Ref<Component>> targets;
    for (const auto& c : object->Components())
        if (dynamic_cast<Handler*>(c.get())) targets.emplace_back(c.get());
    for (const Ref<Component>& target : targets) {
        // Resolved just before its call, so a component that an earlier handler destroyed or
        // switched off is skipped.
        Component* c = target.Get();
        if (c && c->IsActiveAndCreated()) call(*dynamic_cast<Handler*>(c));
    }
}

}  // namespace

void PointerRouter::Route(const std::vector<PointerInput>& events) {
    for (const PointerInput& e : events) {
        switch (e.kind) {
            case PointerInput::Kind::Down:
                Down(e);
                break;
            case PointerInput::Kind::Move:
                Move(e);
                break;
            case PointerInput::Kind::Up:
                Up(e);
                break;
        }
    }
}

const PointerEventData* PointerRouter::Find(int pointerId) const {
    auto it = _pointers.find(pointerId);
    return it == _pointers.end() ? nullptr : &it->second;
}

SceneObject* PointerRouter::TopmostAt(Vec2 screenPoint) {
    EventSystem::RaycastAll(screenPoint, _hits);
    return _hits.empty() ? nullptr : _hits.front().object.Get();
}

void PointerRouter::Down(const PointerInput& e) {
    // Starts from an empty record, so no press or drag state left under the same id carries over.
    PointerEventData& data = _pointers[e.pointerId] = PointerEventData{};
    data.pointerId = e.pointerId;
    data.position = data.pressPosition = e.position;
    SceneObject* over = TopmostAt(e.position);
    data.hit = over;

    SceneObject* press = HandlerAbove<IPointerDownHandler>(over);
    data.pressed = press;
    Send<IPointerDownHandler>(press, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
    // Without a down handler the nearest click handler counts as pressed, so that Up can match it.
    // It is set after the Send.
    if (!press) data.pressed = HandlerAbove<IPointerClickHandler>(over);

    // Chosen apart from the pressed object, so a button inside a draggable parent can be pressed
    // while the parent is dragged.
    data.pointerDrag =
        HandlerAbove<IInitializePotentialDragHandler, IBeginDragHandler, IDragHandler, IEndDragHandler>(over);
    Send<IInitializePotentialDragHandler>(data.pointerDrag.Get(), [&](IInitializePotentialDragHandler& h) {
        h.OnInitializePotentialDrag(data);
    });
}

void PointerRouter::Move(const PointerInput& e) {
    auto it = _pointers.find(e.pointerId);
    if (it == _pointers.end()) return;
    PointerEventData& data = it->second;
    data.delta = e.position - data.position;
    data.position = e.position;
    if (data.delta.SqrLength() == 0.0f || !data.pointerDrag) return;
    if (!data.dragging) {
        // Measured from the press, not the last event, so small steps add up: with a threshold of
        // 10, moves to 6 and then 12 away start the drag on the second.
        const float travelled = (data.position - data.pressPosition).Length();
        if (data.useDragThreshold && travelled < EventSystem::DragThreshold) return;
        // Set before the call, so OnBeginDrag already sees it. The same move then goes on to
        // OnDrag.
        data.dragging = true;
        Send<IBeginDragHandler>(data.pointerDrag.Get(), [&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
    }
    Send<IDragHandler>(data.pointerDrag.Get(), [&](IDragHandler& h) { h.OnDrag(data); });
}

void PointerRouter::Up(const PointerInput& e) {
    auto it = _pointers.find(e.pointerId);
    if (it == _pointers.end()) return;
    PointerEventData& data = it->second;
    // Movement in the release itself sends no OnDrag; handlers see it only in the data of the
    // calls below.
    data.delta = e.position - data.position;
    data.position = e.position;
    SceneObject* over = TopmostAt(e.position);
    data.hit = over;

    Send<IPointerUpHandler>(data.pressed.Get(), [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    SceneObject* clicked = HandlerAbove<IPointerClickHandler>(over);
    // The release must lead to the very object recorded as pressed: pressing one button and
    // letting go over another clicks neither.
    if (data.eligibleForClick && clicked && data.pressed == clicked)
        Send<IPointerClickHandler>(clicked, [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
    // The drag ends after the up and click calls, so their handlers still see dragging as true.
    if (data.dragging) {
        Send<IEndDragHandler>(data.pointerDrag.Get(), [&](IEndDragHandler& h) { h.OnEndDrag(data); });
        data.dragging = false;
    }
    // Erased last, because the handlers above are given a reference to this record.
    _pointers.erase(it);
}
