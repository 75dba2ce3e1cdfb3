/*
 * Holds weak entries for the registered canvases and, on each input phase, lays out the active
 * roots before handing the pointer events to the router. That order lets events meet this frame's
 * layout.
 */
#include "runtime/ui/UiSystem.h"

#include <algorithm>
#include <stdexcept>

#include "platform/Canvas.h"
#include "platform/SceneObject.h"
#include "runtime/core/Host.h"
#include "runtime/input/InputSystem.h"

REGISTER_RUNTIME_SYSTEM(UiSystem, -90);  // right after the input system samples

UiSystem& UiSystem::Current() {
    UiSystem* system = Host::Current().System<UiSystem>();
    if (!system) throw std::logic_error("the host runs no UI system");
    return *system;
}

void UiSystem::OnInput() {
    UpdateCanvases();
    _router.Route(InputSystem::Current().PointerEvents());
}

void UiSystem::AddCanvas(Canvas& canvas) {
    _canvases.emplace_back(&canvas);
}

void UiSystem::UpdateCanvases() {
    std::erase_if(_canvases, [](const Ref<Canvas>& c) { return !c; });
    // The list is a member so that its capacity carries over from one frame to the next.
    CanvasesInDrawingOrder(_scratch);
    for (Canvas* canvas : _scratch) canvas->UpdateLayout();
}

// With sorting orders 0, 5, 0 the third canvas moves past the 5 and stops behind the first 0,
// because the comparison is strict.
void UiSystem::CanvasesInDrawingOrder(std::vector<Canvas*>& out) {
    out.clear();
    for (const Ref<Canvas>& ref : _canvases) {
        Canvas* canvas = ref.Get();
        if (canvas && canvas->IsActiveAndCreated() && canvas->IsRoot()) out.push_back(canvas);
    }
    // Insertion keeps equal orders in registration order without stable_sort's temporary buffer:
    // this runs every frame and must not allocate.
    for (size_t i = 1; i < out.size(); ++i)
        for (size_t j = i; j > 0 && out[j]->SortingOrder() < out[j - 1]->SortingOrder(); --j)
            std::swap(out[j], out[j - 1]);
}
