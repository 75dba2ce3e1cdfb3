#pragma once
#include "platform/Math.h"
#include "platform/RegistryFwd.h"

class Text;

// A world-space text that floats from where it was made to a target point while its colour fades
// to a target colour.
class FoodGainDisplay final : public Component {
public:
    static void Describe(TypeBuilder<FoodGainDisplay>& type);

    Vec3 positionToMoveTo{0, 10, 0};
    // 255 per colour channel, not 1: the text turns fully white almost at once while it fades out.
    Rgba targetColor{255, 255, 255, 0};
    float duration = 5.0f;

protected:
    void OnFirstFrame() override;

private:
    bool LerpPosition();
    void StartColorFade(Rgba target, float length);
    bool StepColorFade();

    Vec3 _startPosition;
    Rgba _startValue;
    Ref<Text> _text;
    float _moveTime = 0.0f;
    bool _isColorFadeStarted = false;
    Rgba _fadeTarget;
    float _fadeLength = 0.0f;
    float _fadeTime = 0.0f;
};
