#include "runtime/input/InputSystem.h"

#include <algorithm>
#include <stdexcept>

#include "runtime/core/Host.h"

REGISTER_RUNTIME_SYSTEM(InputSystem, -100);  // first: the UI routes what this samples

static_assert(static_cast<size_t>(Key::F12) < 128, "more keys than key slots");

InputSystem& InputSystem::Current() {
    InputSystem* system = Host::Current().System<InputSystem>();
    if (!system) throw std::logic_error("the host runs no input system");
    return *system;
}

void InputSystem::SetScreenSize(int width, int height) {
    _screenWidth = std::max(0, width);
    _screenHeight = std::max(0, height);
}

Touch InputSystem::GetTouch(int index) const {
    if (index < 0 || index >= TouchCount()) return Touch{};
    return _touches[static_cast<size_t>(index)].touch;
}

void InputSystem::Sample() {
    // Lifted fingers were shown for their last frame; the rest start the frame at rest.
    std::erase_if(_touches, [](const TrackedTouch& t) { return t.lifted; });
    for (TrackedTouch& t : _touches) t.touch.phase = TouchPhase::Stationary;
    _pointerEvents.clear();
    _keysDown.reset();

    // Swapped out first, so whatever a handler feeds while this frame runs waits for the next one.
    _sampling.swap(_queue);
    for (const FeedEvent& e : _sampling) {
        switch (e.kind) {
            case FeedKind::MouseMove:
                _mouse = e.position;
                break;
            case FeedKind::KeyDown:
                if (!_keysHeld.test(Index(e.key))) _keysDown.set(Index(e.key));
                _keysHeld.set(Index(e.key));
                break;
            case FeedKind::KeyUp:
                _keysHeld.reset(Index(e.key));
                break;
            default:
                ApplyTouch(e);
                break;
        }
    }
    _sampling.clear();
    if (!_touches.empty()) _mouse = _touches.front().touch.position;
}

InputSystem::TrackedTouch* InputSystem::FindHeld(int fingerId) {
    for (TrackedTouch& t : _touches)
        if (t.touch.fingerId == fingerId && !t.lifted) return &t;
    return nullptr;
}

void InputSystem::ApplyTouch(const FeedEvent& e) {
    if (e.kind == FeedKind::TouchDown) {
        TouchDown(e.fingerId, e.position);
        return;
    }
    TrackedTouch* held = FindHeld(e.fingerId);
    if (!held) return;  // a move or lift of a finger that is not down means nothing
    Touch& touch = held->touch;
    if (e.kind == FeedKind::TouchMove) {
        if (touch.position != e.position && touch.phase != TouchPhase::Began) touch.phase = TouchPhase::Moved;
        touch.position = e.position;
        _pointerEvents.push_back({PointerInput::Kind::Move, e.fingerId, e.position});
        return;
    }
    held->lifted = true;
    // A tap shorter than a frame keeps Began, so it is seen at all.
    if (touch.phase != TouchPhase::Began) touch.phase = TouchPhase::Ended;
    _pointerEvents.push_back({PointerInput::Kind::Up, e.fingerId, touch.position});
}

void InputSystem::TouchDown(int fingerId, Vec2 position) {
    if (FindHeld(fingerId)) {
        // A second down of a held finger is only news of where it is.
        ApplyTouch({FeedKind::TouchMove, fingerId, position});
        return;
    }
    auto again = std::find_if(_touches.begin(), _touches.end(),
                              [&](const TrackedTouch& t) { return t.touch.fingerId == fingerId; });
    if (again != _touches.end()) {
        // Lifted and put down again within one frame: the finger never left as far as the list goes.
        again->lifted = false;
        again->touch.position = position;
        if (again->touch.phase == TouchPhase::Ended) again->touch.phase = TouchPhase::Moved;
    } else {
        _touches.push_back({Touch{fingerId, position, TouchPhase::Began}, false});
    }
    _pointerEvents.push_back({PointerInput::Kind::Down, fingerId, position});
}
