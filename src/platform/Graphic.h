#pragma once
#include "platform/Math.h"
#include "platform/RegistryFwd.h"

class Canvas;
class RectTransform;

// Something the UI draws on its object's rectangle: a colour and whether it catches presses.
// Being a raycast target does not depend on the colour's alpha, so an invisible element still
// catches the presses that land on it.
class Graphic : public Component {
public:
    Rgba Color() const { return _color; }
    void SetColor(Rgba color) { _color = color; }
    bool RaycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool isTarget) { _raycastTarget = isTarget; }

    RectTransform* GetRectTransform() const;
    Canvas* GetCanvas() const;

protected:
    explicit Graphic(bool raycastTarget) : _raycastTarget(raycastTarget) {}

    // The shared fields, for the Describe of each kind of graphic.
    template <class T>
    static void DescribeGraphic(TypeBuilder<T>& type) {
        type.Field("color", &Graphic::_color).Field("raycastTarget", &Graphic::_raycastTarget);
    }

private:
    Rgba _color = Rgba::White();
    bool _raycastTarget;
};
