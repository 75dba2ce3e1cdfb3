/*
 * Registers a step-free component with two canvas fields, neither of them marked as required.
 */
#include "game/camera/GameUICanvas.h"

#include "platform/Registry.h"

REGISTER_COMPONENT(GameUICanvas);

void GameUICanvas::Describe(TypeBuilder<GameUICanvas>& type) {
    type.TakesNoSteps()
        .Field("_canvas", &GameUICanvas::_canvas)
        .Field("_canvasScaler", &GameUICanvas::_canvasScaler);
}
