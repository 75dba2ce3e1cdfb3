#include "game/hud/FoodGainDisplay.h"

#include "platform/Registry.h"
#include "platform/Text.h"
#include "platform/Time.h"
#include "platform/Transform.h"

REGISTER_COMPONENT(FoodGainDisplay);

void FoodGainDisplay::Describe(TypeBuilder<FoodGainDisplay>& type) {
    type.Field("positionToMoveTo", &FoodGainDisplay::positionToMoveTo)
        .Field("targetColor", &FoodGainDisplay::targetColor)
        .Field("duration", &FoodGainDisplay::duration)
        .Range(0, 1e6)
        .Field("startPosition", &FoodGainDisplay::_startPosition)
        .Field("startValue", &FoodGainDisplay::_startValue)
        .Field("text", &FoodGainDisplay::_text);
}

void FoodGainDisplay::OnFirstFrame() {
    if (!_text) _text = GetComponent<Text>();
    _startPosition = GetTransform().LocalPosition();
    _startValue = _text ? _text->Color() : Rgba::White();
    StartRoutine([this] { return LerpPosition(); });
}

bool FoodGainDisplay::LerpPosition() {
    if (!(_moveTime < duration)) {
        GetTransform().SetLocalPosition(positionToMoveTo);
        return false;
    }
    // One fade, started with the move: it runs for the whole duration and ends on the target.
    if (!_isColorFadeStarted && _moveTime <= duration / 3.0f) {
        _isColorFadeStarted = true;
        StartColorFade(targetColor, duration);
    }
    const float t = Mathf::Clamp01(_moveTime / duration);
    GetTransform().SetLocalPosition(_startPosition + (positionToMoveTo - _startPosition) * t);
    _moveTime += Time::DeltaTime();
    return true;
}

void FoodGainDisplay::StartColorFade(Rgba target, float length) {
    float t = 0.0f;
    StartRoutine([this, target, length, t]() mutable {
        if (!_text) return false;
        if (!(t < length)) {
            _text->SetColor(target);
            return false;
        }
        const float u = Mathf::Clamp01(t / length);
        const float s = 3.0f * u * u - 2.0f * u * u * u;
        const Rgba from = _startValue;
        _text->SetColor({from.r + (target.r - from.r) * s, from.g + (target.g - from.g) * s,
                         from.b + (target.b - from.b) * s, from.a + (target.a - from.a) * s});
        t += Time::DeltaTime();
        return true;
    });
}
