/*
 * Lays out rectangles from anchors, pivot and size delta, with the Transform's local position as
 * the actual place. Sizes and anchor references are worked out from the parent rectangle on
 * demand, and an anchored position is the local position less that reference. A change to one
 * rectangle would therefore alter the anchored positions read below it, so ChangeLayout records
 * them for the subtree, makes the change and puts them back. LayoutVersion lets callers notice
 * such changes, and rectangles that come or go.
 */
#include "platform/RectTransform.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/Canvas.h"
#include "platform/Registry.h"
#include "platform/SceneObject.h"
#include "platform/Transform.h"

REGISTER_COMPONENT(RectTransform);

namespace {

Vec2 Mul(Vec2 a, Vec2 b) {
    return {a.x * b.x, a.y * b.y};
}
// Each axis has its own t, and a t outside 0 to 1 extrapolates: from 0.2 to 0.6, 1.5 gives 0.8.
Vec2 LerpUnclamped(Vec2 a, Vec2 b, Vec2 t) {
    return {a.x + (b.x - a.x) * t.x, a.y + (b.y - a.y) * t.y};
}

using KeptList = std::vector<std::pair<RectTransform*, Vec2>>;

uint64_t g_layoutVersion = 0;

// This rectangle and every rectangle below it through a chain of rectangles, parents first, with
// their anchored positions. A child without a rectangle lays its own children out on a zero-size
// rectangle, which no change up here can move.
void Keep(RectTransform& rect, KeptList& kept) {
    // Must be read before the layout changes, since it is derived from the parent's current size
    // and pivot.
    kept.emplace_back(&rect, rect.AnchoredPosition());
    for (Transform* child : rect.GetTransform().Children())
        if (auto* childRect = child->GetSceneObject().GetComponent<RectTransform>()) Keep(*childRect, kept);
}

void KeepChildrenOf(const SceneObject& object, KeptList& kept) {
    for (Transform* child : object.GetTransform().Children())
        if (auto* childRect = child->GetSceneObject().GetComponent<RectTransform>()) Keep(*childRect, kept);
}

}  // namespace

// Applies the value through the owner's setter instead of storing it directly, so loading moves
// the rectangles below just as a call from code does. A failed read changes nothing.
bool FieldCodec<LayoutValue>::Load(LayoutValue& out, const DataNode& n, LoadContext& ctx,
                                   const FieldInfo& field) {
    Vec2 v;
    if (!FieldCodec<Vec2>::Load(v, n, ctx, field)) return false;
    (out.owner->*out.apply)(v);
    return true;
}

uint64_t RectTransform::LayoutVersion() {
    return g_layoutVersion;
}

// A rectangle that comes or goes can change the sizes of those below it.
RectTransform::RectTransform() {
    ++g_layoutVersion;
    // Each value carries its owner and setter for the data loader. Equal anchors mean that the
    // default 100x100 size does not stretch with the parent.
    _anchorMin = {{0.5f, 0.5f}, this, &RectTransform::SetAnchorMin};
    _anchorMax = {{0.5f, 0.5f}, this, &RectTransform::SetAnchorMax};
    _pivot = {{0.5f, 0.5f}, this, &RectTransform::SetPivot};
    _sizeDelta = {{100.0f, 100.0f}, this, &RectTransform::SetSizeDelta};
    _anchoredPosition = {{0.0f, 0.0f}, this, &RectTransform::SetAnchoredPosition};
}

RectTransform::~RectTransform() {
    ++g_layoutVersion;
}

void RectTransform::Describe(TypeBuilder<RectTransform>& type) {
    type.TakesNoSteps();
    type.Field("anchorMin", &RectTransform::_anchorMin)
        .Field("anchorMax", &RectTransform::_anchorMax)
        .Field("pivot", &RectTransform::_pivot)
        .Field("sizeDelta", &RectTransform::_sizeDelta)
        .Field("anchoredPosition", &RectTransform::_anchoredPosition);
}

RectTransform& RectTransform::Ensure(SceneObject& object) {
    if (auto* existing = object.GetComponent<RectTransform>()) return *existing;
    // Until now the children had no parent rectangle and measured from the origin. A child at (30,
    // 0) with both anchors and pivot at 0 would measure from (-50, -50) in the new default
    // rectangle, so it is moved to (-20, -50) and still reads (30, 0).
    KeptList kept;
    KeepChildrenOf(object, kept);
    auto* rect = object.AddComponent<RectTransform>();
    for (auto& [r, position] : kept) r->PlaceAt(position);
    return *rect;
}

RectTransform* RectTransform::ParentRect() const {
    const Transform* parent = GetTransform().Parent();
    return parent ? parent->GetSceneObject().GetComponent<RectTransform>() : nullptr;
}

Canvas* RectTransform::GetCanvas() const {
    return GetSceneObject().GetComponentInParent<Canvas>();
}

// The point in the parent's space from which the anchored position is measured, picked between the
// anchors by this rectangle's own pivot. In a centred parent 200 wide, anchors 0 and 1 with pivot
// 0.25 give x = -50. Without a parent rectangle it is the origin.
Vec2 RectTransform::AnchorReference() const {
    const RectTransform* parent = ParentRect();
    if (!parent) return Vec2::Zero();
    const Rect area = parent->GetRect();
    const Vec2 fraction = LerpUnclamped(_anchorMin.value, _anchorMax.value, _pivot.value);
    return area.Min() + Mul(area.Size(), fraction);
}

Vec2 RectTransform::Size() const {
    const RectTransform* parent = ParentRect();
    const Vec2 span = _anchorMax.value - _anchorMin.value;
    return _sizeDelta.value + (parent ? Mul(span, parent->Size()) : Vec2::Zero());
}

// The pivot is the origin of the local space: a width of 100 with pivot 0.25 spans -25 to 75.
Rect RectTransform::GetRect() const {
    const Vec2 size = Size();
    return {-_pivot.value.x * size.x, -_pivot.value.y * size.y, size.x, size.y};
}

Vec2 RectTransform::AnchoredPosition() const {
    const Vec3 local = GetTransform().LocalPosition();
    return Vec2{local.x, local.y} - AnchorReference();
}

void RectTransform::PlaceAt(Vec2 anchoredPosition) {
    Transform& t = GetTransform();
    const Vec2 at = AnchorReference() + anchoredPosition;
    const Vec3 local = t.LocalPosition();
    // Depth is kept, and an unchanged place causes no write to the transform.
    if (local.x != at.x || local.y != at.y) t.SetLocalPosition({at.x, at.y, local.z});
}

// A copy is made with its original's local positions, which were laid out in the original's
// parent (none, for a template); under a parent of another size it keeps the anchored place
// instead, as the layout means it. Parents come first, so a stretched copy has its new size
// before its children are placed in it.
void RectTransform::OnCopied(const Component& original) {
    if (ParentRect()) PlaceAt(static_cast<const RectTransform&>(original).AnchoredPosition());
}

// The order is the point: positions are read under the old layout and written under the new. A
// child at -10 from the right edge of a centred 200-wide parent has local x 90; when the parent
// grows to 300, it moves to 140.
template <class Change>
void RectTransform::ChangeLayout(Change change) {
    ++g_layoutVersion;
    KeptList kept;
    Keep(*this, kept);
    change();
    for (auto& [rect, position] : kept) rect->PlaceAt(position);
}

// Needs no ChangeLayout: moving a rectangle alters no size or pivot, so those below keep their
// local positions and the version stays.
void RectTransform::SetAnchoredPosition(Vec2 position) {
    _anchoredPosition.value = position;
    PlaceAt(position);
}

void RectTransform::SetAnchorMin(Vec2 anchor) {
    ChangeLayout([&] { _anchorMin.value = anchor; });
}
void RectTransform::SetAnchorMax(Vec2 anchor) {
    ChangeLayout([&] { _anchorMax.value = anchor; });
}
void RectTransform::SetAnchors(Vec2 anchorMin, Vec2 anchorMax) {
    // One pass for both anchors, so the subtree is kept and placed once, not twice.
    ChangeLayout([&] {
        _anchorMin.value = anchorMin;
        _anchorMax.value = anchorMax;
    });
}
// The anchored position stays, so the area shifts around it: with equal anchors and a width of
// 100, going from pivot 0.5 to 0 turns a span of -50 to 50 into 0 to 100.
void RectTransform::SetPivot(Vec2 pivot) {
    ChangeLayout([&] { _pivot.value = pivot; });
}
void RectTransform::SetSizeDelta(Vec2 sizeDelta) {
    ChangeLayout([&] { _sizeDelta.value = sizeDelta; });
}

// Solves Size for the size delta under the current parent. If the anchors are apart, a later
// change of the parent's size still stretches the rectangle.
void RectTransform::SetSize(Vec2 size) {
    const RectTransform* parent = ParentRect();
    const Vec2 span = _anchorMax.value - _anchorMin.value;
    SetSizeDelta(size - (parent ? Mul(span, parent->Size()) : Vec2::Zero()));
}

Vec3 RectTransform::LocalPosition() const {
    return GetTransform().LocalPosition();
}
// Bypasses the anchors; AnchoredPosition reads the new place from the transform afterwards.
void RectTransform::SetLocalPosition(Vec3 position) {
    GetTransform().SetLocalPosition(position);
}

// The order is fixed: lowest x and y first, then up the y side, across, and back down.
void RectTransform::GetWorldCorners(Vec3 (&corners)[4]) const {
    const Rect r = GetRect();
    const Transform& t = GetTransform();
    corners[0] = t.TransformPoint({r.x, r.y, 0});
    corners[1] = t.TransformPoint({r.x, r.y + r.height, 0});
    corners[2] = t.TransformPoint({r.x + r.width, r.y + r.height, 0});
    corners[3] = t.TransformPoint({r.x + r.width, r.y, 0});
}

// The upright box around the four world corners, so a square of side 10 turned by 45 degrees gives
// about 14.1 each way. World x and y serve as screen coordinates, which fits the way a root canvas
// is placed.
Rect RectTransform::ScreenRect() const {
    Vec3 corners[4];
    GetWorldCorners(corners);
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Vec3& c : corners) {
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}
