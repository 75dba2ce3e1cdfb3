#include "game/hud/FingerMoveView.h"

REGISTER_COMPONENT(FingerMoveView);

void FingerMoveView::Describe(TypeBuilder<FingerMoveView>& type) {
    type.Base<View>();
}
