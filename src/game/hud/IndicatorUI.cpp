/*
 * Each physics step projects the top of the followed figure to the viewport, turns it into canvas
 * units around the centre and puts the label there plus an offset, held within the margins if
 * clamping is on. The step also records the followed point, the pull and whether the label was
 * held, which the labels' layout reads before it calls MoveTo. The next step places the label from
 * its character again, so a MoveTo lasts only until then.
 */
#include "game/hud/IndicatorUI.h"

#include <cmath>

#include "game/camera/GameCamera.h"
#include "game/camera/GameUICanvas.h"
#include "platform/RectTransform.h"
#include "platform/Registry.h"
#include "platform/SceneObject.h"
#include "platform/Transform.h"

REGISTER_COMPONENT(IndicatorUI);

void IndicatorUI::Describe(TypeBuilder<IndicatorUI>& type) {
    type.Field("_extraOffset", &IndicatorUI::_extraOffset)
        .Field("_size", &IndicatorUI::_size)
        .Field("_arrowTr", &IndicatorUI::_arrowTr)
        .Field("_clampIndicatorInsideView", &IndicatorUI::_clampIndicatorInsideView)
        .Field("_followLocalPoint", &IndicatorUI::_followLocalPoint)
        .Field("_followRadius", &IndicatorUI::_followRadius)
        .Range(0, 1e6)
        .Field("_rectTransform", &IndicatorUI::_rectTransform)
        // Taken again before the first frame and by Init.
        .Field("_canvasSizeDelta", &IndicatorUI::_canvasSizeDelta)
        .Field("_followingTransform", &IndicatorUI::_followingTransform)
        .Field("_offset", &IndicatorUI::_offset)
        .Field("_isInited", &IndicatorUI::_isInited);
}

void IndicatorUI::Init(Transform* followingTransform) {
    // Only the first call counts, even one with a null transform, which leaves the label unplaced.
    if (_isInited) return;
    _followingTransform = followingTransform;
    _isInited = true;
}

void IndicatorUI::OnFirstFrame() {
    if (!_rectTransform) _rectTransform = GetComponent<RectTransform>();
    const GameUICanvas* ui = GameUICanvas::Instance();
    // Without a canvas the size from the data stays in use, and the half size below is derived
    // from whichever is held.
    if (ui && ui->Canvas()) _canvasSizeDelta = ui->Canvas()->Size();
    _offset = _canvasSizeDelta * 0.5f;
}

float IndicatorUI::ArrowAngle(Vec2 offset) {
    // Swapping the axes and negating x measures from up instead of from right: an offset of (-1,
    // 1) gives 45.
    return std::atan2(-offset.x, offset.y) * Rad2Deg;
}

void IndicatorUI::OnPhysicsStep() {
    const Transform* followed = _followingTransform.Get();
    if (!_isInited || !followed) return;
    const Vec3 view = GameCamera::ViewportPointOf(FollowedTop(*followed));
    const Vec2 half = _offset;
    // Viewport shares become canvas units from the centre: on an 800 by 600 canvas, (0.75, 0.5)
    // becomes (200, 0).
    _followedPoint = {view.x * _canvasSizeDelta.x - half.x, view.y * _canvasSizeDelta.y - half.y};
    Vec2 p = _followedPoint + _extraOffset;
    _isClamped = false;
    _pull = Vec2::Zero();
    if (_clampIndicatorInsideView) {
        const Vec2 lo = ClampMin(), hi = ClampMax();
        // The comparisons are strict, so a label exactly on the limit counts as held, with no
        // pull.
        const bool inside = lo.x < p.x && p.x < hi.x && lo.y < p.y && p.y < hi.y;
        const Vec2 clamped{Mathf::Clamp(p.x, lo.x, hi.x), Mathf::Clamp(p.y, lo.y, hi.y)};
        _isClamped = !inside;
        if (!inside) {
            // A wanted x of 450 against a limit of 380 gives a pull of 70; the layout picks the
            // label's edge from the larger axis and its sign.
            _pull = p - clamped;
            p = clamped;
        }
        // The arrow aims at the character's own point, without the extra offset, from where the
        // label ends up.
        ShowArrow(!inside, _followedPoint - p);
    }
    Put(p);
}

Vec3 IndicatorUI::FollowedTop(const Transform& followed) const {
    Vec3 top = followed.TransformPoint(_followLocalPoint);
    // With no radius the point itself is used and no camera is needed.
    if (_followRadius <= 0.0f) return top;
    const GameCamera* game = GameCamera::Instance();
    const ::Camera* camera = game ? game->Camera() : nullptr;
    const Vec3 up = camera ? camera->GetTransform().Up() : Vec3::Up();
    return top + up * (_followRadius * followed.LossyScale().y);
}

void IndicatorUI::MoveTo(Vec2 position) {
    // A label that is not held stays over its character. The held flag and pull are left as the
    // step found them.
    if (!_isClamped) return;
    ShowArrow(true, _followedPoint - position);
    Put(position);
}

void IndicatorUI::Put(Vec2 position) {
    // Recorded here for steps and MoveTo alike, so PlacedPosition gives the latest place from
    // either.
    _placed = position;
    if (RectTransform* rect = _rectTransform.Get())
        rect->SetLocalPosition({position.x, position.y, 0.0f});
    else
        GetTransform().SetLocalPosition({position.x, position.y, 0.0f});
}

// The arrow shows only while the label is held inside the view, pointing at its character.
void IndicatorUI::ShowArrow(bool shown, Vec2 towards) {
    Transform* arrow = _arrowTr.Get();
    if (!arrow) return;
    arrow->SetLocalRotation(shown ? Quat::Euler(0, 0, ArrowAngle(towards)) : Quat::Identity());
    // Only an arrow of its own is hidden: one that is the label itself (or holds it) only turns.
    if (!arrow->IsChildOf(GetTransform())) return;
    SceneObject& object = arrow->GetSceneObject();
    if (object.ActiveSelf() != shown) object.SetActive(shown);
}
