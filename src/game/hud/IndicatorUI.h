#pragma once
#include "platform/Math.h"
#include "platform/Reflection.h"

class RectTransform;
class Transform;

// Places a character's label on the main canvas over its character, and while the character is
// off screen keeps the label inside the view with its arrow turned towards the character.
class IndicatorUI final : public Component {
public:
    static void Describe(TypeBuilder<IndicatorUI>& type);

    void Init(Transform* followingTransform);
    // The arrow's turn about the screen normal, in degrees counter-clockwise from the screen's up,
    // for a label pulled in by `offset` (from its clamped to its unclamped place): right is -90.
    static float ArrowAngle(Vec2 offset);

protected:
    void OnFirstFrame() override;
    void OnPhysicsStep() override;

private:
    Vec2 _extraOffset;
    Vec2 _size;
    Ref<Transform> _arrowTr;
    bool _clampIndicatorInsideView = true;
    Ref<RectTransform> _rectTransform;
    Vec2 _canvasSizeDelta;
    Ref<Transform> _followingTransform;
    Vec2 _offset;
    bool _isInited = false;
};
