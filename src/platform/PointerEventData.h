#pragma once
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/SceneObject.h"

class Graphic;

// One finger's press as the UI sees it, handed to the handlers of each of its events. The same
// record follows the finger from its down to its up; handlers may change `useDragThreshold`.
struct PointerEventData {
    int pointerId = 0;             // the finger
    Vec2 position;                 // pixels, where the finger is now
    Vec2 pressPosition;            // where it went down
    Vec2 delta;                    // the last move
    bool dragging = false;         // a drag of `pointerDrag` is in progress
    bool useDragThreshold = true;  // off: the first move starts the drag
    bool eligibleForClick = true;
    Ref<SceneObject> pressed;      // the element that received the pointer-down (or takes the click)
    Ref<SceneObject> pointerDrag;  // the element a drag would move
    Ref<SceneObject> hit;          // the topmost raycast target under the finger at this event
};

// A raycast target under a screen point.
struct RaycastResult {
    Ref<SceneObject> object;
    Ref<Graphic> graphic;
    Vec2 screenPosition;
    int sortingOrder = 0;  // of its canvas
    int depth = 0;         // place in drawing order: higher is drawn later, over lower
};
