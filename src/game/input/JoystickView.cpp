/*
 * Shows two squares that follow the joystick controller's events: a start shows them, each hold
 * moves them and a finish hides them. The subscriptions are made on creation and undone on
 * destruction, and the sizes are set once, on the first frame. While _isActive is false the three
 * event handlers do nothing.
 */
#include "game/input/JoystickView.h"

#include "game/camera/GameUICanvas.h"
#include "game/input/JoystickInputController.h"
#include "platform/RectTransform.h"
#include "platform/RectTransformUtility.h"
#include "platform/Registry.h"

REGISTER_COMPONENT(JoystickView);

void JoystickView::Describe(TypeBuilder<JoystickView>& type) {
    type.Field("_joystickBack", &JoystickView::_joystickBack)
        .Required()
        .Field("_joystickFront", &JoystickView::_joystickFront)
        .Required()
        .Field("_activeAtStart", &JoystickView::_activeAtStart)
        .Field("_isActive", &JoystickView::_isActive);
}

void JoystickView::OnCreate() {
    if (JoystickInputController* joystick = JoystickInputController::Instance()) {
        joystick->Event_OnStart_TouchInfo.Subscribe(this, &JoystickView::OnStart);
        joystick->Event_OnHold_TouchInfo.Subscribe(this, &JoystickView::OnUpdate);
        joystick->Event_OnFinish.Subscribe(this, &JoystickView::OnFinish);
    }
    // Nothing is drawn until a start event reaches an active view.
    SetGraphicsShown(false);
}

void JoystickView::OnFirstFrame() {
    // The start flag wins over a value of _isActive that came from data.
    SetIsActive(_activeAtStart);
    const JoystickInputController* joystick = JoystickInputController::Instance();
    if (!joystick) return;
    // The radius is in screen pixels; the squares are sized in canvas units.
    const GameUICanvas* ui = GameUICanvas::Instance();
    const float scale = ui && ui->Canvas() ? ui->Canvas()->ScaleFactor() : 1.0f;
    // A radius of 50 pixels at a scale of 2 is 25 canvas units, so the base gets a side of 75 and
    // the knob one of 37.5. A scale of zero or less counts as 1, which keeps the division valid.
    const float radius = joystick->TouchMaxRadius() / (scale > 0.0f ? scale : 1.0f);
    const float back = BackSizeInRadii * radius, front = FrontSizeInRadii * radius;
    if (_joystickBack) _joystickBack->SetSize({back, back});
    if (_joystickFront) _joystickFront->SetSize({front, front});
}

void JoystickView::OnDestroy() {
    if (JoystickInputController* joystick = JoystickInputController::Instance()) {
        joystick->Event_OnStart_TouchInfo.Unsubscribe(this, &JoystickView::OnStart);
        joystick->Event_OnHold_TouchInfo.Unsubscribe(this, &JoystickView::OnUpdate);
        joystick->Event_OnFinish.Unsubscribe(this, &JoystickView::OnFinish);
    }
}

void JoystickView::SetIsActive(bool isActive) {
    _isActive = isActive;
    // OnFinish ignores an inactive view, so squares shown by a running press have to be hidden
    // here or they would stay.
    if (!isActive) SetGraphicsShown(false);
}

void JoystickView::OnStart(Vec2, Vec2) {
    if (_isActive) SetGraphicsShown(true);
}

void JoystickView::OnUpdate(Vec2 startPos, Vec2 curPos) {
    if (!_isActive) return;
    if (_joystickBack) _joystickBack->SetAnchoredPosition(ConvertInputPosToCanvasPos(startPos));
    if (_joystickFront) _joystickFront->SetAnchoredPosition(ConvertInputPosToCanvasPos(curPos));
}

void JoystickView::OnFinish() {
    if (_isActive) SetGraphicsShown(false);
}

void JoystickView::SetGraphicsShown(bool shown) {
    if (_joystickBack) _joystickBack->GetSceneObject().SetActive(shown);
    if (_joystickFront) _joystickFront->GetSceneObject().SetActive(shown);
}

Vec2 JoystickView::ConvertInputPosToCanvasPos(Vec2 pos) {
    // Without a canvas the result stays at (0, 0).
    Vec2 local{0, 0};
    const GameUICanvas* ui = GameUICanvas::Instance();
    if (ui && ui->Canvas()) RectTransformUtility::ScreenPointToCanvasPoint(*ui->Canvas(), pos, local);
    return local;
}
