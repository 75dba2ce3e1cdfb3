#pragma once
#include "platform/Math.h"
#include "platform/RegistryFwd.h"

class RectTransform;

// The root of a UI tree, laid over the whole screen. Its rectangle measures the screen in canvas
// units: designers lay the UI out for the reference resolution and the canvas scales it to the
// real screen by
//     scale = 2 ^ lerp(log2(screenWidth / refWidth), log2(screenHeight / refHeight), match)
// so match 0 follows the width, 1 the height, and 0.5 (the default) blends the two evenly, which
// keeps the UI readable when the screen's shape differs from the reference one.
//
// Canvases are drawn (and hit) by their sorting order, higher over lower; equal orders in the
// order the canvases were created. A canvas below another canvas is laid out as a plain rectangle
// of its parent's tree.
class Canvas final : public Component {
public:
    static void Describe(TypeBuilder<Canvas>& type);

    Vec2 ReferenceResolution() const { return _referenceResolution; }
    void SetReferenceResolution(Vec2 resolution) { _referenceResolution = resolution; }
    float MatchWidthOrHeight() const { return _matchWidthOrHeight; }
    void SetMatchWidthOrHeight(float match) { _matchWidthOrHeight = Mathf::Clamp01(match); }
    int SortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order) { _sortingOrder = order; }

    // Canvas units to pixels for the current screen; 0 while the screen has no area.
    float ScaleFactor() const;
    // The canvas rectangle's size in canvas units (the screen divided by the scale).
    Vec2 Size() const;
    RectTransform& GetRectTransform();
    // True for a canvas with no canvas above it.
    bool IsRoot() const;

    // Lays the canvas over the screen as it is now. The runtime does it at the start of every
    // frame; call it after changing the screen size or the scaling in the middle of one.
    void UpdateLayout();

protected:
    void OnCreate() override;

private:
    Vec2 _referenceResolution{1920.0f, 1080.0f};
    float _matchWidthOrHeight = 0.5f;
    int _sortingOrder = 0;
};
