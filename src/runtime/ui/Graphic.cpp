/*
 * Looks up a graphic's rectangle on its own object and its canvas through the parents, keeping
 * neither between calls.
 */
#include "platform/Graphic.h"

#include "platform/Canvas.h"
#include "platform/RectTransform.h"
#include "platform/SceneObject.h"

RectTransform* Graphic::GetRectTransform() const {
    return GetComponent<RectTransform>();
}

Canvas* Graphic::GetCanvas() const {
    return GetSceneObject().GetComponentInParent<Canvas>();
}
