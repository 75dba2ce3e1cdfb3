#pragma once
#include "game/hud/View.h"
#include "platform/Math.h"

// The moving-finger hint that shows the player how to steer. It stands where the data puts it
// unless that covers the player's figure or label as the camera shows them; then it moves to the
// middle of the wider clear band of the screen above or below them, so it never hides the player
// whatever the camera's distance or the screen's shape.
class FingerMoveView final : public View {
public:
    static void Describe(TypeBuilder<FingerMoveView>& type);

protected:
    void OnFrame() override;

private:
    // The player's figure as a ball in its own space (the labels' figure).
    Vec3 _figureLocalPoint{0.0f, 0.72f, 0.0f};
    float _figureRadius = 0.7f;
    // The height the data anchors the hint at, as a share of its parent, read on the first frame.
    float _restShare = -1.0f;
};
