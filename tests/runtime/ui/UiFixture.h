#pragma once
// A headless host with helpers that build small UI trees in code.
#include <gtest/gtest.h>

#include <ostream>

#include "platform/Assets.h"
#include "platform/UI.h"
#include "platform/World.h"
#include "runtime/core/Host.h"
#include "runtime/input/InputFeed.h"

inline std::ostream& operator<<(std::ostream& os, const Rect& r) {
    return os << "Rect{" << r.x << ", " << r.y << ", " << r.width << ", " << r.height << "}";
}
inline std::ostream& operator<<(std::ostream& os, Vec2 v) {
    return os << "(" << v.x << ", " << v.y << ")";
}

// Float layouts come out within a thousandth of a pixel of the exact figure.
inline ::testing::AssertionResult Near(Rect actual, Rect expected, float tolerance = 1e-3f) {
    if (std::fabs(actual.x - expected.x) < tolerance && std::fabs(actual.y - expected.y) < tolerance &&
        std::fabs(actual.width - expected.width) < tolerance &&
        std::fabs(actual.height - expected.height) < tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual << " is not " << expected;
}
inline ::testing::AssertionResult Near(Vec2 actual, Vec2 expected, float tolerance = 1e-3f) {
    if (std::fabs(actual.x - expected.x) < tolerance && std::fabs(actual.y - expected.y) < tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual << " is not " << expected;
}

struct RectLayout {
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition;
    Vec2 sizeDelta{100, 100};
};

class UiTest : public ::testing::Test {
protected:
    // With the screen as its reference resolution a canvas unit is a pixel.
    Canvas* MakeCanvas(const char* name = "Canvas", int sortingOrder = 0, Vec2 reference = {1280, 720}) {
        SceneObject* object = SceneObject::Create(name);
        auto* canvas = object->AddComponent<Canvas>();
        canvas->SetReferenceResolution(reference);
        canvas->SetSortingOrder(sortingOrder);
        canvas->UpdateLayout();
        return canvas;
    }

    static RectTransform* MakeRect(const char* name, Transform& parent, const RectLayout& layout) {
        SceneObject* object = SceneObject::Create(name, &parent);
        auto* rect = object->AddComponent<RectTransform>();
        rect->SetAnchors(layout.anchorMin, layout.anchorMax);
        rect->SetPivot(layout.pivot);
        rect->SetSizeDelta(layout.sizeDelta);
        rect->SetAnchoredPosition(layout.anchoredPosition);
        return rect;
    }

    // A box placed by its lower-left corner in its parent's rectangle, from the parent's lower-left.
    static RectTransform* MakeBox(const char* name, Transform& parent, Rect box) {
        return MakeRect(name, parent, {{0, 0}, {0, 0}, {0, 0}, box.Min(), box.Size()});
    }
    static Image* MakeImage(const char* name, Transform& parent, Rect box) {
        return MakeBox(name, parent, box)->GetSceneObject().AddComponent<Image>();
    }

    Host host{HostOptions::Headless()};
};
