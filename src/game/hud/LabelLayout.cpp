#include "game/hud/LabelLayout.h"

#include <algorithm>
#include <cmath>

#include "game/characters/Character.h"
#include "game/hud/CharacterUI.h"
#include "game/hud/IndicatorUI.h"
#include "platform/Image.h"
#include "platform/RectTransform.h"
#include "platform/Registry.h"
#include "platform/SceneObject.h"
#include "platform/Text.h"
#include "platform/Transform.h"

REGISTER_COMPONENT(LabelLayout);

void LabelLayout::Describe(TypeBuilder<LabelLayout>& type) {
    type.ExecutionOrder(ExecutionOrderAfterHud)
        .Field("_keepClearOf", &LabelLayout::_keepClearOf)
        .Field("_gap", &LabelLayout::_gap)
        .Range(0, 1e4)
        .Field("_maxRows", &LabelLayout::_maxRows)
        .Range(1, 16);
}

void LabelLayout::OnPhysicsStep() {
    _placedSinceLayout = true;
}

// Once a frame, from where the labels' last step put them: the steps before it in the frame
// placed them again from their characters.
void LabelLayout::OnFrame() {
    if (!_placedSinceLayout) return;
    _placedSinceLayout = false;
    if (!_treeFound || TreeChanged()) FindTree();
    LayOut();
}

void LabelLayout::LayOut() {
    MeasureLabels();
    OrderForDrawing();
    KeepHintsInView(false);
    GatherKeepClear();
    // Labels over characters on screen stay where they are; the edges make room for them too.
    for (const Entry& e : _labels)
        if (!e.indicator->IsClamped()) {
            const Vec2 p = e.indicator->PlacedPosition();
            _obstacles.push_back({p - e.half, p + e.half});
            AddShownBoxes(e.nodesBegin, e.nodesEnd);  // with its hints
        }
    for (Edge edge : {Edge::Top, Edge::Bottom, Edge::Left, Edge::Right}) SpreadAlong(edge);
    KeepHintsInView(true);
}

void LabelLayout::KeepHintsInView(bool clamped) {
    if (!_space) return;
    const Vec2 half = _space->Size() * 0.5f;
    for (const Entry& e : _labels)
        if (e.indicator->IsClamped() == clamped && e.label) e.label->KeepHintsInside(-half, half);
}

// ---- the tree, found when it changes ---------------------------------------------------------------

bool LabelLayout::TreeChanged() const {
    if (GetSceneObject().Components().size() != _ownComponents) return true;
    for (size_t i = 0; i < _keepClearOf.size(); ++i)
        if (_keepClearOf[i].Get() != _keepClearRoots[i]) return true;
    // The same number of children, each of them still here and as active: the same labels.
    const Transform& layer = GetTransform();
    if (static_cast<size_t>(layer.ChildCount()) != _children.size()) return true;
    for (const Child& c : _children)
        if (Object::Resolve(c.handle) != c.transform || c.transform->Parent() != &layer ||
            c.transform->GetSceneObject().ActiveSelf() != c.active)
            return true;
    for (const Node& n : _nodes)
        if (Object::Resolve(n.handle) != n.object || n.object->GetTransform().ChildCount() != n.children ||
            n.object->Components().size() != n.components)
            return true;
    return false;
}

void LabelLayout::FindTree() {
    _treeFound = true;
    _space = GetComponent<RectTransform>();
    _ownComponents = GetSceneObject().Components().size();
    _nodes.clear();
    _keepClearRoots.clear();
    _keepClearNodes.clear();
    for (const Ref<RectTransform>& piece : _keepClearOf) {
        const RectTransform* root = piece.Get();
        _keepClearRoots.push_back(root);
        const int begin = static_cast<int>(_nodes.size());
        if (root) AddNodes(root->GetSceneObject(), -1);
        _keepClearNodes.emplace_back(begin, static_cast<int>(_nodes.size()));
    }
    _children.clear();
    _labels.clear();
    for (const Transform* child : GetTransform().Children()) {
        SceneObject& object = child->GetSceneObject();
        _children.push_back({child, child->Handle(), object.ActiveSelf()});
        if (!object.ActiveSelf()) continue;
        auto* indicator = object.GetComponent<IndicatorUI>();
        const auto* rect = object.GetComponent<RectTransform>();
        if (!indicator || !rect) continue;
        Entry e;
        e.indicator = indicator;
        e.rect = rect;
        e.label = object.GetComponent<CharacterUI>();
        e.nodesBegin = static_cast<int>(_nodes.size());
        AddNodes(object, -1);
        e.nodesEnd = static_cast<int>(_nodes.size());
        _labels.push_back(e);
    }
    // A row can hold every label: room made when the labels first come, not while they move.
    _row.reserve(_labels.size());
    _rest.reserve(_labels.size());
}

// Inactive objects too: they may show later without the tree changing.
void LabelLayout::AddNodes(const SceneObject& object, int parent) {
    const Transform& t = object.GetTransform();
    const int index = static_cast<int>(_nodes.size());
    _nodes.push_back({&object, object.Handle(), object.GetComponent<Image>(), object.GetComponent<Text>(),
                      object.GetComponent<RectTransform>(), parent, t.ChildCount(),
                      object.Components().size()});
    for (const Transform* child : t.Children()) AddNodes(child->GetSceneObject(), index);
}

// ---- one layout ------------------------------------------------------------------------------------

// What may have changed since the last frame: sizes, the characters' depths, where each label is
// held. Kept in drawing order, which is their order among this object's children, for ties.
void LabelLayout::MeasureLabels() {
    int order = 0;
    for (Entry& e : _labels) {
        const Character* owner = e.label ? e.label->BoundCharacter() : nullptr;
        e.half = e.rect->Size() * 0.5f;
        e.depth = e.indicator->FollowedPoint().y;
        e.isPlayer = owner && owner->IsPlayer();
        e.edge = EdgeOf(*e.indicator);
        e.order = order++;
    }
}

// Edge labels first, then labels on screen from the farthest character to the nearest, then the
// player's: later siblings are drawn over earlier ones.
void LabelLayout::OrderForDrawing() {
    const auto rank = [](const Entry& e) { return e.isPlayer ? 2 : e.indicator->IsClamped() ? 0 : 1; };
    std::sort(_labels.begin(), _labels.end(), [&](const Entry& a, const Entry& b) {
        if (rank(a) != rank(b)) return rank(a) < rank(b);
        if (a.depth != b.depth) return a.depth > b.depth;
        return a.order < b.order;
    });
    for (size_t i = 0; i < _labels.size(); ++i) {
        Transform& t = _labels[i].indicator->GetTransform();
        if (t.SiblingIndex() != static_cast<int>(i)) t.SetSiblingIndex(static_cast<int>(i));
    }
}

void LabelLayout::GatherKeepClear() {
    _obstacles.clear();
    for (const auto& [begin, end] : _keepClearNodes) AddShownBoxes(begin, end);
}

// The boxes of what is shown (images that are not see-through, texts that say something), in
// the labels' space.
void LabelLayout::AddShownBoxes(int begin, int end) {
    const Transform& space = GetTransform();
    const uint64_t layoutVersion = RectTransform::LayoutVersion(), spaceVersion = space.WorldVersion();
    for (int i = begin; i < end; ++i) {
        Node& n = _nodes[static_cast<size_t>(i)];
        n.active = n.object->ActiveSelf() && (n.parent < 0 ? n.object->ActiveInHierarchy()
                                                           : _nodes[static_cast<size_t>(n.parent)].active);
        const bool shows = (n.image && n.image->Color().a > 0.0f) || (n.text && !n.text->GetText().empty());
        if (!n.active || !shows || !n.rect) continue;
        const uint64_t worldVersion = n.object->GetTransform().WorldVersion();
        if (n.worldVersion != 0 && n.layoutVersion == layoutVersion && n.worldVersion == worldVersion &&
            n.spaceVersion == spaceVersion) {
            _obstacles.push_back(n.box);
            continue;
        }
        Vec3 corners[4];
        n.rect->GetWorldCorners(corners);
        Box box{{INFINITY, INFINITY}, {-INFINITY, -INFINITY}};
        for (const Vec3& corner : corners) {
            const Vec3 local = space.InverseTransformPoint(corner);
            box.min = {std::min(box.min.x, local.x), std::min(box.min.y, local.y)};
            box.max = {std::max(box.max.x, local.x), std::max(box.max.y, local.y)};
        }
        n.box = box;
        n.layoutVersion = layoutVersion;
        n.worldVersion = worldVersion;
        n.spaceVersion = spaceVersion;
        _obstacles.push_back(box);
    }
}

LabelLayout::Edge LabelLayout::EdgeOf(const IndicatorUI& indicator) {
    const Vec2 pull = indicator.ClampPull();
    if (std::fabs(pull.x) >= std::fabs(pull.y)) return pull.x > 0.0f ? Edge::Right : Edge::Left;
    return pull.y > 0.0f ? Edge::Top : Edge::Bottom;
}

void LabelLayout::SpreadAlong(Edge edge) {
    _row.clear();
    Vec2 half{0.0f, 0.0f};
    for (Entry& e : _labels) {
        if (!e.indicator->IsClamped() || e.edge != edge) continue;
        _row.push_back(&e);
        half = {std::max(half.x, e.half.x), std::max(half.y, e.half.y)};
    }
    if (_row.empty()) return;
    const bool alongX = AlongX(edge);
    const auto along = [alongX](Vec2 v) { return alongX ? v.x : v.y; };
    std::sort(_row.begin(), _row.end(), [&](const Entry* a, const Entry* b) {
        const float pa = along(a->indicator->PlacedPosition()), pb = along(b->indicator->PlacedPosition());
        return pa != pb ? pa < pb : a->order < b->order;
    });
    const IndicatorUI& first = *_row.front()->indicator;
    const Vec2 lo = first.ClampMin(), hi = first.ClampMax();
    const bool atMax = edge == Edge::Top || edge == Edge::Right;
    const float base = alongX ? (atMax ? hi.y : lo.y) : (atMax ? hi.x : lo.x);
    const float inward = atMax ? -1.0f : 1.0f;
    // A row further in clears the arrows of the row before it, which reach out to the edge margin.
    const float rowPitch = (alongX ? first.Margin().y + half.y : first.Margin().x + half.x) + _gap;
    for (int r = 0; r < _maxRows && !_row.empty(); ++r) {
        _rest.clear();
        LayOutRow(edge, base + inward * rowPitch * static_cast<float>(r), half, along(lo), along(hi));
        _row.swap(_rest);
    }
}

void LabelLayout::LayOutRow(Edge edge, float cross, Vec2 half, float lo, float hi) {
    const bool alongX = AlongX(edge);
    const float halfAlong = alongX ? half.x : half.y, halfCross = alongX ? half.y : half.x;
    FindRoom(alongX, cross, halfAlong, halfCross, lo, hi);
    // Each label, in its order along the edge, goes to the nearest stretch with room that does not
    // come before the previous label's, so the order along the edge is kept.
    size_t from = 0, kept = 0;
    for (Entry* e : _row) {
        const Vec2 at = e->indicator->PlacedPosition();
        e->along = alongX ? at.x : at.y;
        size_t best = _spans.size();
        float bestDistance = INFINITY;
        for (size_t s = from; s < _spans.size(); ++s) {
            if (_spans[s].room <= 0) continue;
            const float d = std::max({_spans[s].lo - e->along, e->along - _spans[s].hi, 0.0f});
            if (d < bestDistance) {
                bestDistance = d;
                best = s;
            }
        }
        if (best == _spans.size()) {
            _rest.push_back(e);
            continue;
        }
        --_spans[best].room;
        from = best;
        e->span = static_cast<int>(best);
        _row[kept++] = e;
    }
    _row.resize(kept);
    const Vec2 box = alongX ? Vec2{halfAlong, halfCross} : Vec2{halfCross, halfAlong};
    for (size_t begin = 0; begin < _row.size();) {
        size_t end = begin;
        while (end < _row.size() && _row[end]->span == _row[begin]->span) ++end;
        PushApart(begin, end, alongX, cross, box);
        begin = end;
    }
}

// The stretches of a row where a label's centre may go: the edge less the boxes it keeps clear of,
// each with the number of labels it holds side by side.
void LabelLayout::FindRoom(bool alongX, float cross, float halfAlong, float halfCross, float lo, float hi) {
    _spans.clear();
    _spans.push_back({lo, hi, 0});
    for (const Box& box : _obstacles) {
        const float c0 = alongX ? box.min.y : box.min.x, c1 = alongX ? box.max.y : box.max.x;
        if (c1 <= cross - halfCross - _gap || c0 >= cross + halfCross + _gap) continue;
        const float a0 = (alongX ? box.min.x : box.min.y) - halfAlong - _gap;
        const float a1 = (alongX ? box.max.x : box.max.y) + halfAlong + _gap;
        for (size_t i = _spans.size(); i-- > 0;) {
            const Span s = _spans[i];
            if (a1 <= s.lo || a0 >= s.hi) continue;
            const auto at = _spans.begin() + static_cast<std::ptrdiff_t>(i);
            _spans.erase(at);
            if (a1 < s.hi) _spans.insert(_spans.begin() + static_cast<std::ptrdiff_t>(i), {a1, s.hi, 0});
            if (a0 > s.lo) _spans.insert(_spans.begin() + static_cast<std::ptrdiff_t>(i), {s.lo, a0, 0});
        }
    }
    const float pitch = 2.0f * halfAlong + _gap;
    for (Span& s : _spans) s.room = static_cast<int>(std::floor((s.hi - s.lo) / pitch)) + 1;
}

// The labels of one stretch, in order and a pitch apart, as near their wanted places as the
// others leave them: labels that would overlap are pooled into a run centred on where its labels
// want to be (the least squared movement), and runs that then overlap are pooled again.
void LabelLayout::PushApart(size_t begin, size_t end, bool alongX, float cross, Vec2 half) {
    const Span& s = _spans[static_cast<size_t>(_row[begin]->span)];
    const float pitch = 2.0f * (alongX ? half.x : half.y) + _gap;
    const auto startOf = [&](const Run& run) {
        const float mean = run.sum / static_cast<float>(run.count);
        return Mathf::Clamp(mean, s.lo, s.hi - static_cast<float>(run.count - 1) * pitch);
    };
    _runs.clear();
    for (size_t i = begin; i < end; ++i) {
        _runs.push_back({_row[i]->along, 1, 0.0f});
        _runs.back().start = startOf(_runs.back());
        while (_runs.size() > 1) {
            Run& last = _runs.back();
            Run& before = _runs[_runs.size() - 2];
            if (last.start >= before.start + static_cast<float>(before.count) * pitch) break;
            before.sum += last.sum - static_cast<float>(before.count * last.count) * pitch;
            before.count += last.count;
            before.start = startOf(before);
            _runs.pop_back();
        }
    }
    size_t i = begin;
    for (const Run& run : _runs)
        for (int k = 0; k < run.count; ++k, ++i) {
            const float a = run.start + static_cast<float>(k) * pitch;
            IndicatorUI& indicator = *_row[i]->indicator;
            indicator.MoveTo(alongX ? Vec2{a, cross} : Vec2{cross, a});
            const Vec2 p = indicator.PlacedPosition();
            _obstacles.push_back({p - half, p + half});
        }
}
