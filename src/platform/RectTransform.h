#pragma once
#include <cstdint>

#include "platform/Math.h"
#include "platform/RegistryFwd.h"

class Canvas;
class RectTransform;

// An axis-aligned rectangle: lower-left corner and size.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    constexpr Vec2 Min() const { return {x, y}; }
    constexpr Vec2 Max() const { return {x + width, y + height}; }
    constexpr Vec2 Size() const { return {width, height}; }
    constexpr Vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    // The lower and left edges belong to the rectangle, the upper and right ones do not, so two
    // rectangles side by side never both hold a point.
    constexpr bool Contains(Vec2 p) const {
        return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height;
    }
};

// A layout value that data files set through its rectangle's setter, so the object and its
// children move with it. A clone copies the value alone: its transforms are copied as they are.
struct LayoutValue {
    Vec2 value;
    RectTransform* owner = nullptr;
    void (RectTransform::*apply)(Vec2) = nullptr;
};

// The rectangle of a UI element, laid out in its parent's rectangle.
//
// Anchors (0..1 of the parent's rectangle) fix a reference point: the point at `pivot` between
// the two anchor points. The anchored position is the pivot's offset from that point, and the
// size is `sizeDelta` plus the span between the anchor points. The object's Transform holds the
// same placement as its local position (the pivot in the parent's space, whose origin is the
// parent's pivot), so code may read and write either. Changing anchors, pivot or size keeps the
// anchored positions of this rectangle and of everything under it.
//
// Under a canvas, world space is screen pixels: positions, rotations and scales up the hierarchy
// give each rectangle its place on the screen.
class RectTransform final : public Component {
public:
    RectTransform();
    ~RectTransform() override;
    static void Describe(TypeBuilder<RectTransform>& type);

    // The object's rectangle, added when missing; rectangles already below it keep their anchored
    // positions as the new parent rectangle appears.
    static RectTransform& Ensure(SceneObject& object);

    Vec2 AnchorMin() const { return _anchorMin.value; }
    Vec2 AnchorMax() const { return _anchorMax.value; }
    Vec2 Pivot() const { return _pivot.value; }
    Vec2 SizeDelta() const { return _sizeDelta.value; }
    Vec2 AnchoredPosition() const;
    void SetAnchorMin(Vec2 anchor);
    void SetAnchorMax(Vec2 anchor);
    void SetAnchors(Vec2 anchorMin, Vec2 anchorMax);
    void SetPivot(Vec2 pivot);
    void SetSizeDelta(Vec2 sizeDelta);
    void SetAnchoredPosition(Vec2 position);

    // The Transform's local position.
    Vec3 LocalPosition() const;
    void SetLocalPosition(Vec3 position);

    // Width and height (the size delta plus what the anchors stretch over).
    Vec2 Size() const;
    // Sets the size delta that gives this size under the current anchors.
    void SetSize(Vec2 size);
    // The rectangle in the object's own space: the pivot sits at the origin.
    Rect GetRect() const;
    // Lower-left, upper-left, upper-right, lower-right, in world space (screen pixels under a canvas).
    void GetWorldCorners(Vec3 (&corners)[4]) const;
    // The box around the world corners, in pixels for a rectangle under a canvas.
    Rect ScreenRect() const;

    RectTransform* ParentRect() const;

    // Grows whenever any rectangle's anchors, pivot or size delta change and whenever a rectangle
    // is made or goes: while it stands, every rectangle keeps its size, so a rectangle whose
    // transform's WorldVersion stands too keeps its corners.
    static uint64_t LayoutVersion();
    // The nearest canvas on this object or above it, or null.
    Canvas* GetCanvas() const;

protected:
    void OnCopied(const Component& original) override;

private:
    // Runs `change` and puts every rectangle from this one down back at its anchored position.
    template <class Change>
    void ChangeLayout(Change change);
    Vec2 AnchorReference() const;
    void PlaceAt(Vec2 anchoredPosition);

    LayoutValue _anchorMin;
    LayoutValue _anchorMax;
    LayoutValue _pivot;
    LayoutValue _sizeDelta;
    LayoutValue _anchoredPosition;  // only carries a value from data; the Transform holds the truth
};

template <>
struct FieldCodec<LayoutValue> {
    static std::string TypeName() { return "Vec2"; }
    static bool Load(LayoutValue& out, const DataNode& n, LoadContext& ctx, const FieldInfo& field);
    static void Copy(const LayoutValue& src, LayoutValue& dst, const CloneContext&) { dst.value = src.value; }
};
