/*
 * Sets a 1280 x 720 screen before a test builds anything, and assembles the scene text. The canvas
 * comes last in that text because the optional children are appended directly beneath it.
 */
#include "OverheadView.h"

#include "runtime/input/InputFeed.h"

OverheadView::OverheadView() {
    InputFeed::SetScreenSize(1280, 720);
}

std::string OverheadView::ViewYaml(std::string_view canvasChildren) {
    std::string yaml = R"(scene: View
index: 12
objects:
  - name: Camera
    position: [0, 20, 0]
    rotation: [90, 0, 0]
    components:
      - type: Camera
      - type: GameCamera
        _camera: .
  - name: Canvas
    components:
      - type: Canvas
        referenceResolution: [1280, 720]
      - type: GameUICanvas
        _canvas: .
)";
    if (!canvasChildren.empty()) yaml += "    children:\n" + std::string(canvasChildren);
    return yaml;
}
