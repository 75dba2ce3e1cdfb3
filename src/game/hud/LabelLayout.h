#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/Math.h"
#include "platform/RegistryFwd.h"

class CharacterUI;
class Image;
class IndicatorUI;
class RectTransform;
class Text;

// Keeps the character labels under its object readable together, after each of them has placed
// itself. Labels held at the same screen edge are spread along it in their order there, in rows
// inward when one row cannot hold them, clear of the HUD pieces it is given (clock, ranking,
// buttons). Labels over characters on screen are drawn over the ones at the edges, nearer
// characters' over farther ones', and the player's over all.
//
// The labels place themselves on each physics step; the layout follows once a frame, when they
// have. What it reads of the UI tree (the labels and their parts, the objects under the HUD
// pieces) is found when that tree changes and kept.
class LabelLayout final : public Component {
public:
    static void Describe(TypeBuilder<LabelLayout>& type);

    // After the HUD's own frame steps, so the labels make room for its pieces as they are drawn.
    static constexpr int ExecutionOrderAfterHud = 100;

protected:
    void OnPhysicsStep() override;
    void OnFrame() override;

private:
    enum class Edge { Top, Bottom, Left, Right };
    struct Box {
        Vec2 min, max;
    };
    struct Entry {
        IndicatorUI* indicator = nullptr;
        const RectTransform* rect = nullptr;
        CharacterUI* label = nullptr;      // null on a label of no character
        int nodesBegin = 0, nodesEnd = 0;  // its objects in `_nodes`
        Vec2 half;                         // half the label's size
        float depth;                       // the character's height on the canvas: higher is farther
        bool isPlayer;
        Edge edge;
        int order;     // its place among the labels when gathered, for ties
        int span = 0;  // the stretch of its row it was given
        float along = 0.0f;
    };
    struct Span {
        float lo, hi;
        int room;
    };
    // Labels side by side a pitch apart: the sum of their wanted places less their offsets in
    // the run, their number and where the first one goes.
    struct Run {
        float sum;
        int count;
        float start;
    };

    // An object under a label or a HUD piece, as found: a handle that stops resolving, another
    // number of children or of components means the tree changed. Objects of one subtree follow
    // each other depth first, each after its parent.
    struct Node {
        const SceneObject* object;
        ObjectHandle handle;
        const Image* image;
        const Text* text;
        const RectTransform* rect;
        int parent;  // index in `_nodes`, or -1 at the subtree's root
        int children;
        size_t components;
        bool active = false;  // in the hierarchy, as of the last layout
        // Its box as last worked out, and what it was worked out from: it stands while no
        // rectangle's layout, nothing up its own chain of transforms and nothing up the labels'
        // has changed.
        Box box{};
        uint64_t layoutVersion = 0, worldVersion = 0, spaceVersion = 0;
    };
    // A child of this object as found, with whether it was active.
    struct Child {
        const Transform* transform;
        ObjectHandle handle;
        bool active;
    };

    void LayOut();
    bool TreeChanged() const;
    void FindTree();
    void AddNodes(const SceneObject& object, int parent);
    void MeasureLabels();
    void OrderForDrawing();
    void GatherKeepClear();
    // The boxes of what is shown among `_nodes[begin, end)`.
    void AddShownBoxes(int begin, int end);
    // Keeps the hints of the labels on screen (or of those at an edge) inside the view.
    void KeepHintsInView(bool clamped);
    void SpreadAlong(Edge edge);
    // Places the labels in `_row` along one row; those that find no room are left in `_rest`.
    void LayOutRow(Edge edge, float cross, Vec2 half, float lo, float hi);
    void FindRoom(bool alongX, float cross, float halfAlong, float halfCross, float lo, float hi);
    void PushApart(size_t begin, size_t end, bool alongX, float cross, Vec2 half);
    static Edge EdgeOf(const IndicatorUI& indicator);
    static bool AlongX(Edge edge) { return edge == Edge::Top || edge == Edge::Bottom; }

    std::vector<Ref<RectTransform>> _keepClearOf;
    float _gap = 6.0f;
    int _maxRows = 3;

    bool _placedSinceLayout = false;
    bool _treeFound = false;
    const RectTransform* _space = nullptr;
    size_t _ownComponents = 0;
    std::vector<const RectTransform*> _keepClearRoots;  // as `_keepClearOf` resolved
    std::vector<std::pair<int, int>> _keepClearNodes;   // each piece's stretch of `_nodes`
    std::vector<Child> _children;
    std::vector<Node> _nodes;

    std::vector<Entry> _labels;
    std::vector<Entry*> _row;
    std::vector<Entry*> _rest;
    std::vector<Box> _obstacles;
    std::vector<Span> _spans;
    std::vector<Run> _runs;
};
