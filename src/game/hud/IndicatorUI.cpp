#include "game/hud/IndicatorUI.h"

#include <cmath>

#include "game/camera/GameCamera.h"
#include "game/camera/GameUICanvas.h"
#include "platform/RectTransform.h"
#include "platform/Transform.h"

REGISTER_COMPONENT(IndicatorUI);

void IndicatorUI::Describe(TypeBuilder<IndicatorUI>& type) {
    type.Field("_extraOffset", &IndicatorUI::_extraOffset)
        .Field("_size", &IndicatorUI::_size)
        .Field("_arrowTr", &IndicatorUI::_arrowTr)
        .Field("_clampIndicatorInsideView", &IndicatorUI::_clampIndicatorInsideView)
        .Field("_rectTransform", &IndicatorUI::_rectTransform)
        // Taken again before the first frame and by Init.
        .Field("_canvasSizeDelta", &IndicatorUI::_canvasSizeDelta)
        .Field("_followingTransform", &IndicatorUI::_followingTransform)
        .Field("_offset", &IndicatorUI::_offset)
        .Field("_isInited", &IndicatorUI::_isInited);
}

void IndicatorUI::Init(Transform* followingTransform) {
    if (_isInited) return;
    _followingTransform = followingTransform;
    _isInited = true;
}

void IndicatorUI::OnFirstFrame() {
    if (!_rectTransform) _rectTransform = GetComponent<RectTransform>();
    const GameUICanvas* ui = GameUICanvas::Instance();
    if (ui && ui->Canvas()) _canvasSizeDelta = ui->Canvas()->Size();
    _offset = _canvasSizeDelta * 0.5f;
}

float IndicatorUI::ArrowAngle(Vec2 offset) {
    return std::atan2(-offset.x, offset.y) * kRad2Deg;
}

void IndicatorUI::OnPhysicsStep() {
    const Transform* followed = _followingTransform.Get();
    if (!_isInited || !followed) return;
    const Vec3 view = GameCamera::ViewportPointOf(followed->Position());
    const Vec2 half = _offset;
    Vec2 p{view.x * _canvasSizeDelta.x - half.x + _extraOffset.x,
           view.y * _canvasSizeDelta.y - half.y + _extraOffset.y};
    if (_clampIndicatorInsideView) {
        const Vec2 lo{_size.x - half.x, _size.y - half.y}, hi{half.x - _size.x, half.y - _size.y};
        const bool inside = lo.x < p.x && p.x < hi.x && lo.y < p.y && p.y < hi.y;
        const Vec2 clamped{Mathf::Clamp(p.x, lo.x, hi.x), Mathf::Clamp(p.y, lo.y, hi.y)};
        if (Transform* arrow = _arrowTr.Get())
            arrow->SetLocalRotation(inside ? Quat::Identity() : Quat::Euler(0, 0, ArrowAngle(p - clamped)));
        if (!inside) p = clamped;
    }
    if (RectTransform* rect = _rectTransform.Get())
        rect->SetLocalPosition({p.x, p.y, 0.0f});
    else
        GetTransform().SetLocalPosition({p.x, p.y, 0.0f});
}
