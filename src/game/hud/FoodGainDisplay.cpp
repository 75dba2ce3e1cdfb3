/*
 * Runs two routines on the component: LerpPosition moves it in a straight line in local space and,
 * on its first pass, starts StepColorFade, which eases the text's colour. Each returns true while
 * there is more to do and false once it has written its exact end value. Without a text the
 * movement still runs and the fade stops at once.
 */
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
    // Both start values are read from the live object before the routine begins, replacing those
    // the data gave.
    _startPosition = GetTransform().LocalPosition();
    _startValue = _text ? _text->Color() : Rgba::White();
    StartRoutine([this] { return LerpPosition(); });
}

bool FoodGainDisplay::LerpPosition() {
    // The negated comparison also ends the routine for a NaN duration, and a zero duration stops
    // here before the division below.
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
    // Time advances after the placement, so the first pass shows the start position itself.
    _moveTime += Time::DeltaTime();
    return true;
}

// The fade's state lives on the component, so the routine holds only `this` and starting it
// allocates nothing.
void FoodGainDisplay::StartColorFade(Rgba target, float length) {
    _fadeTarget = target;
    _fadeLength = length;
    _fadeTime = 0.0f;
    StartRoutine([this] { return StepColorFade(); });
}

bool FoodGainDisplay::StepColorFade() {
    if (!_text) return false;
    const Rgba target = _fadeTarget;
    if (!(_fadeTime < _fadeLength)) {
        _text->SetColor(target);
        return false;
    }
    const float u = Mathf::Clamp01(_fadeTime / _fadeLength);
    // Smoothstep: the change is slow at both ends, so u = 0.25 gives about 0.156 and u = 0.5 gives
    // 0.5.
    const float s = 3.0f * u * u - 2.0f * u * u * u;
    const Rgba from = _startValue;
    _text->SetColor({from.r + (target.r - from.r) * s, from.g + (target.g - from.g) * s,
                     from.b + (target.b - from.b) * s, from.a + (target.a - from.a) * s});
    _fadeTime += Time::DeltaTime();
    return true;
}
