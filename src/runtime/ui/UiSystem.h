#pragma once
#include <vector>

#include "platform/Ref.h"
#include "runtime/core/RuntimeSystem.h"
#include "runtime/ui/PointerRouter.h"

class Canvas;

// Keeps the canvases laid over the screen and routes the frame's pointer events to UI elements,
// in the input phase right after the input is sampled.
class UiSystem final : public RuntimeSystem {
public:
    static UiSystem& Current();

    void OnInput() override;

    // Called by each canvas when it is created.
    void AddCanvas(Canvas& canvas);
    void UpdateCanvases();
    // Live, active root canvases in drawing order (sorting order, then creation).
    void CanvasesInDrawingOrder(std::vector<Canvas*>& out);
    const PointerRouter& Router() const { return _router; }

private:
    std::vector<Ref<Canvas>> _canvases;
    std::vector<Canvas*> _scratch;
    PointerRouter _router;
};
