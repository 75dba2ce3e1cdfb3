/*
 * Forwards each event to the input system of the current host, which queues touches, mouse moves
 * and keys until it next samples but takes a new screen size at once.
 */
#include "runtime/input/InputFeed.h"

#include "runtime/input/InputSystem.h"

void InputFeed::TouchDown(int fingerId, Vec2 position) {
    InputSystem::Current().FeedTouchDown(fingerId, position);
}
void InputFeed::TouchMove(int fingerId, Vec2 position) {
    InputSystem::Current().FeedTouchMove(fingerId, position);
}
void InputFeed::TouchUp(int fingerId) {
    InputSystem::Current().FeedTouchUp(fingerId);
}
void InputFeed::TouchUp(int fingerId, Vec2 position) {
    InputSystem& input = InputSystem::Current();
    // The move goes first because a queued lift carries no position: the system reports it where
    // the finger last was.
    input.FeedTouchMove(fingerId, position);
    input.FeedTouchUp(fingerId);
}
void InputFeed::MouseMove(Vec2 position) {
    InputSystem::Current().FeedMouseMove(position);
}
void InputFeed::KeyDown(Key key) {
    InputSystem::Current().FeedKeyDown(key);
}
void InputFeed::KeyUp(Key key) {
    InputSystem::Current().FeedKeyUp(key);
}
void InputFeed::SetScreenSize(int width, int height) {
    InputSystem::Current().SetScreenSize(width, height);
}
