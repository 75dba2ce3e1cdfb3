#pragma once
#include "platform/Math.h"
#include "platform/RegistryFwd.h"

class RectTransform;
class Transform;

// Places a character's label on the main canvas over its character, and while the character is
// off screen keeps the label inside the view with its arrow shown and turned towards the character.
class IndicatorUI final : public Component {
public:
    static void Describe(TypeBuilder<IndicatorUI>& type);

    void Init(Transform* followingTransform);
    // The arrow's turn about the screen normal, in degrees counter-clockwise from the screen's up,
    // for a label that points along `offset` (from the label towards its character): right is -90.
    static float ArrowAngle(Vec2 offset);

    // What the last placement found, in the canvas space the label is placed in (origin at the
    // canvas centre): whether the label was held inside the view, where it was put, and the
    // character's own point on the canvas.
    bool IsClamped() const { return _isClamped; }
    Vec2 PlacedPosition() const { return _placed; }
    Vec2 FollowedPoint() const { return _followedPoint; }
    // How far the label was pulled in, per axis (zero on screen).
    Vec2 ClampPull() const { return _pull; }
    // The margin kept from each canvas edge while clamped, and the range that leaves.
    Vec2 Margin() const { return _size; }
    Vec2 ClampMin() const { return {_size.x - _offset.x, _size.y - _offset.y}; }
    Vec2 ClampMax() const { return {_offset.x - _size.x, _offset.y - _size.y}; }
    // Moves a clamped label elsewhere (the labels' layout spreading them along an edge), with its
    // arrow turned towards the character from there.
    void MoveTo(Vec2 position);

protected:
    void OnFirstFrame() override;
    void OnPhysicsStep() override;

private:
    void Put(Vec2 position);
    Vec3 FollowedTop(const Transform& followed) const;
    void ShowArrow(bool shown, Vec2 towards);

    Vec2 _extraOffset;
    Vec2 _size;
    Ref<Transform> _arrowTr;
    bool _clampIndicatorInsideView = true;
    // What the label stands over, in the followed object's own space: a ball of this centre and
    // radius (the character's figure; its pivot by default), whose top as the camera sees it is
    // where the label is put. So the label keeps to the character's head whatever its size, the
    // camera's distance and angle or the screen's shape; the canvas offset is only the gap.
    Vec3 _followLocalPoint;
    float _followRadius = 0.0f;
    Ref<RectTransform> _rectTransform;
    Vec2 _canvasSizeDelta;
    Ref<Transform> _followingTransform;
    Vec2 _offset;
    bool _isInited = false;
    bool _isClamped = false;
    Vec2 _placed;
    Vec2 _followedPoint;
    Vec2 _pull;
};
