// The game's view of input and of the screen: the current host's sampled frame.
#include "platform/Input.h"
#include "platform/Screen.h"
#include "runtime/input/InputSystem.h"

int Input::TouchCount() {
    return InputSystem::Current().TouchCount();
}
Touch Input::GetTouch(int index) {
    return InputSystem::Current().GetTouch(index);
}
Vec2 Input::MousePosition() {
    return InputSystem::Current().MousePosition();
}
bool Input::GetKeyDown(Key key) {
    return InputSystem::Current().GetKeyDown(key);
}
bool Input::GetKey(Key key) {
    return InputSystem::Current().GetKey(key);
}

int Screen::Width() {
    return InputSystem::Current().ScreenWidth();
}
int Screen::Height() {
    return InputSystem::Current().ScreenHeight();
}
