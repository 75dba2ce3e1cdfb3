#pragma once
#include <vector>

#include "platform/Math.h"
#include "platform/RegistryFwd.h"

class IndicatorUI;
class RectTransform;

// Keeps the character labels under its object readable together, after each of them has placed
// itself. Labels held at the same screen edge are spread along it in their order there, in rows
// inward when one row cannot hold them, clear of the HUD pieces it is given (clock, ranking,
// buttons). Labels over characters on screen are drawn over the ones at the edges, nearer
// characters' over farther ones', and the player's over all.
class LabelLayout final : public Component {
public:
    static void Describe(TypeBuilder<LabelLayout>& type);

    // After every label has placed itself.
    static constexpr int ExecutionOrderAfterLabels = 100;

protected:
    void OnPhysicsStep() override;

private:
    enum class Edge { Top, Bottom, Left, Right };
    struct Box {
        Vec2 min, max;
    };
    struct Entry {
        IndicatorUI* indicator = nullptr;
        Vec2 half;    // half the label's size
        float depth;  // the character's height on the canvas: higher is farther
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

    void GatherLabels();
    void OrderForDrawing();
    void GatherKeepClear();
    void AddShownBoxes(const SceneObject& root);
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

    std::vector<Entry> _labels;
    std::vector<Entry*> _row;
    std::vector<Entry*> _rest;
    std::vector<Box> _obstacles;
    std::vector<Span> _spans;
    std::vector<Run> _runs;
};
