// What the window draws, read back from the real frame: things appear where the runtime's camera
// and UI model put them, the belly and size follow their data, colours are clamped, and a wall
// flashes where it was hit.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "WindowFixture.h"
#include "platform/Camera.h"
#include "platform/Rendering.h"
#include "platform/UI.h"
#include "platform/World.h"

namespace {

// The line and stripe colours equal their base colours, so floor and wall each have one plain hue
// and the colour tests need not allow for a pattern. Yellow appears only as the wall's hit colour,
// which lets a yellow pixel stand for the flash.
constexpr const char* Looks = R"(assets:
  - kind: Material
    name: TestFloor
    shader: Floor
    colors: {_Color: [0.2, 0.8, 0.3, 1], _LineColor: [0.2, 0.8, 0.3, 1]}
  - kind: Material
    name: TestBody
    shader: Character
    colors: {_Color: [0.9, 0.1, 0.1, 1]}
  - kind: Material
    name: TestWall
    shader: Wall
    colors: {_Color: [0.1, 0.1, 0.6, 1], _StripeColor: [0.1, 0.1, 0.6, 1], _HitColor: [1, 1, 0, 1]}
)";

// A camera straight above the origin looking down, a green floor, one red character.
std::string ArenaScene(const std::string& more = "") {
    // The floor's box is 1 thick and centred at y -0.5, so its top lies at y 0. Text passed as
    // more lands at the end of the object list and must therefore start with an entry indented by
    // two spaces.
    return R"(scene: Drawn
index: 9
objects:
  - name: Camera
    tag: MainCamera
    position: [0, 20, 0]
    rotation: [90, 0, 0]
    components: [{type: Camera, fieldOfView: 40}]
  - name: Floor
    position: [0, -0.5, 0]
    components:
      - {type: BoxCollider, size: [30, 1, 30]}
      - {type: MeshRenderer, mesh: Box, materials: [TestFloor]}
  - name: Body
    position: [3, 1, 2]
    components:
      - {type: SkinnedMeshRenderer, materials: [TestBody], blendShapeWeights: [0]}
)" + more;
}

// Compares captured pixels with positions the runtime computes. The materials are loaded in SetUp
// because the scenes name them, so they must be known before a test calls Build.
class WindowDrawing : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        // A skip in the base SetUp returns from that function only, so without this check the
        // loading below would still run for a test already marked as skipped.
        if (IsSkipped()) return;
        std::vector<LoadError> errors;
        ASSERT_TRUE(loader.LoadAssetsFromText(Looks, "looks.yaml", errors)) << ListErrors(errors);
    }
    // The camera counts rows from the bottom and a capture from the top, hence the flip. It needs
    // an open window for the height and a built scene for the main camera.
    Vec2 OnScreen(Vec3 world) const {
        const Vec3 p = Camera::Main()->WorldToScreenPoint(world);
        return {p.x, static_cast<float>(window->Height()) - p.y};  // rows from the top
    }
    // Judges the channels against each other, so that shading does not matter: 200, 90, 20 passes,
    // while 200, 100, 20 does not, as red must be more than twice the green.
    static bool Reddish(FrameCapture::Pixel p) { return p.r > 120 && p.r > 2 * p.g && p.r > 2 * p.b; }
    int RedPixels() {
        const FrameCapture frame = window->Capture();
        return Count(frame, 0, 0, frame.width, frame.height, Reddish);
    }
};

TEST_F(WindowDrawing, ThingsShowWhereTheRuntimesCameraAndUiModelPutThem) {
    Build(ArenaScene(R"(  - name: Canvas
    components: [{type: Canvas, referenceResolution: [1280, 720]}]
    children:
      - name: Score
        components:
          - type: RectTransform
            anchorMin: [0, 1]
            anchorMax: [0, 1]
            pivot: [0, 1]
            anchoredPosition: [20, -20]
            sizeDelta: [240, 80]
          - type: Image
            color: [0, 0, 0, 1]
        children:
          - name: Label
            components:
              - type: RectTransform
                anchorMin: [0, 0]
                anchorMax: [1, 1]
                sizeDelta: [0, 0]
              - type: Text
                text: "88kg"
                fontSize: 60
                bold: true
)"));
    Open();
    Frames(2);
    const FrameCapture frame = window->Capture();
    Keep(frame, "drawing");
    const Vec2 body = OnScreen({3, 1, 2});
    const auto at = [&](Vec2 p) { return frame.At(static_cast<int>(p.x), static_cast<int>(p.y)); };
    EXPECT_TRUE(Reddish(at(body))) << "the character at its projected point";
    // The window's middle is 640, 360, so these bounds want the body at least 60 pixels to the
    // right of it and 60 above. They catch a mirrored or turned view, which the check before
    // cannot: it follows the camera's own projection wherever that leads.
    EXPECT_GT(body.x, 700.0f) << "world +x is screen right, world +z screen up";
    EXPECT_LT(body.y, 300.0f);
    const auto green = [](FrameCapture::Pixel p) { return p.g > 100 && p.g > p.r + 40 && p.g > p.b + 40; };
    // The point is at y 0, the floor's top, in the quarter opposite the body, so neither the
    // character nor the plate in the upper left covers it.
    EXPECT_TRUE(green(at(OnScreen({-5, 0, -5})))) << "floor elsewhere";
    // The score plate's box, from the UI model, holds white text on black.
    const Rect plate = FindObjectOfType<Text>()->GetRectTransform()->ScreenRect();
    // The UI model's y runs upward, so the plate's upper edge is y plus height. Here the window
    // has the reference size: the plate is 80 high and 20 below the top, so its y is 620 and it
    // covers rows 20 to 100.
    const int top = static_cast<int>(720 - plate.y - plate.height), bottom = static_cast<int>(720 - plate.y);
    const int x0 = static_cast<int>(plate.x), x1 = static_cast<int>(plate.x + plate.width);
    const auto white = [](FrameCapture::Pixel p) { return p.r > 230 && p.g > 230 && p.b > 230; };
    const auto black = [](FrameCapture::Pixel p) { return p.r < 25 && p.g < 25 && p.b < 25; };
    EXPECT_GT(Count(frame, x0, top, x1, bottom, white), 800);
    EXPECT_GT(Count(frame, x0, top, x1, bottom, black), 3000);
    // Starts 4 pixels past the edge, to keep clear of a blended border, and reads a strip 56 wide.
    // With the plate ending at x 260, that is columns 264 to 320.
    EXPECT_EQ(Count(frame, x1 + 4, top, x1 + 60, bottom, black), 0) << "nothing of the plate beyond its box";
}

TEST_F(WindowDrawing, TheBellyFollowsBlendShapeZeroAndTheFigureItsScale) {
    Build(ArenaScene());
    Open();
    auto* mesh = FindObjectOfType<SkinnedMeshRenderer>();
    Transform& t = mesh->GetSceneObject().GetTransform();
    // Each change gets a frame before its count, so that the picture shows the new shape. The
    // changes build up: the scaled figure keeps the weight of 150, which is why it is compared
    // with fat and not with slim.
    Frames(1);
    const int slim = RedPixels();
    mesh->SetBlendShapeWeight(0, 150);
    Frames(1);
    const int fat = RedPixels();
    t.SetLocalScale({2, 2, 2});
    Frames(1);
    const int big = RedPixels();
    EXPECT_GT(slim, 500);
    EXPECT_GT(fat, slim * 1.15) << slim << " -> " << fat;
    // Doubling the scale should give about four times the pixels. Asking for three leaves room for
    // perspective and for shading that pushes edge pixels out of the red test.
    EXPECT_GT(big, fat * 3.0) << "twice the size, four times the area";
}

TEST_F(WindowDrawing, ColourChannelsOutsideZeroToOneAreClampedWhenDrawn) {
    Build(R"(scene: Plain
index: 9
objects:
  - name: Canvas
    components: [{type: Canvas, referenceResolution: [1280, 720]}]
    children:
      - name: Swatch
        components:
          - type: RectTransform
            sizeDelta: [200, 200]
          - type: Image
            color: [3, -2, 0.5, 1]
      - name: Faded
        components:
          - type: RectTransform
            anchoredPosition: [400, 0]
            sizeDelta: [200, 200]
          - type: Image
            color: [255, 255, 255, 1]
)");
    Open();
    Frames(1);
    const FrameCapture frame = window->Capture();
    // The swatch has no offset and so covers the window's middle; the other square is 400 to its
    // right, at 640 + 400 = 1040.
    const FrameCapture::Pixel swatch = frame.At(640, 360);
    // Exact values tell clamping from wrapping in a byte, where 3 * 255 = 765 would come out as
    // 253 and -2 * 255 = -510 as 2. The in-range 0.5 gives 127.5, hence the tolerance on blue.
    EXPECT_EQ(swatch.r, 255);
    EXPECT_EQ(swatch.g, 0);
    EXPECT_NEAR(swatch.b, 128, 2);
    const FrameCapture::Pixel faded = frame.At(1040, 360);
    EXPECT_EQ(faded.r, 255);
    EXPECT_EQ(faded.g, 255);
    EXPECT_EQ(faded.b, 255);
}

// The UI draws its quads in runs of one kind, but what overlaps keeps its order: a text on a plate
// under a cover stays hidden, while the same text on an uncovered plate beside it shows.
TEST_F(WindowDrawing, UiThatOverlapsKeepsItsOrderWhenQuadsAreDrawnInRuns) {
    // Builds one black plate with a white text as its child. A cover is added as a later sibling
    // with the same place and size, so in scene order it comes after both the plate and the text.
    const auto plate = [](const std::string& name, int x, bool covered) {
        std::string yaml = R"(      - name: )" + name + R"(
        components:
          - type: RectTransform
            anchoredPosition: [)" +
                           std::to_string(x) + R"(, 0]
            sizeDelta: [240, 100]
          - type: Image
            color: [0, 0, 0, 1]
        children:
          - name: Label
            components:
              - type: RectTransform
                anchorMin: [0, 0]
                anchorMax: [1, 1]
                sizeDelta: [0, 0]
              - type: Text
                text: "88"
                fontSize: 70
                bold: true
)";
        if (covered)
            yaml += R"(      - name: Cover
        components:
          - type: RectTransform
            anchoredPosition: [)" +
                    std::to_string(x) + R"(, 0]
            sizeDelta: [240, 100]
          - type: Image
            color: [0, 0, 1, 1]
)";
        return yaml;
    };
    // Two plates are needed to tempt the batching: drawing all images first and all texts
    // afterwards would save runs, but would put the hidden text on top of its cover.
    Build(R"(scene: Plain
index: 9
objects:
  - name: Canvas
    components: [{type: Canvas, referenceResolution: [1280, 720]}]
    children:
)" + plate("Shown", -300, false) +
          plate("Hidden", 300, true));
    Open();
    Frames(1);
    const FrameCapture frame = window->Capture();
    Keep(frame, "ui-order");
    const auto white = [](FrameCapture::Pixel p) { return p.r > 200 && p.g > 200 && p.b > 200; };
    const auto blue = [](FrameCapture::Pixel p) { return p.b > 230 && p.r < 25 && p.g < 25; };
    // Plates centred 300 pixels either side of the middle, 240 x 100.
    EXPECT_GT(Count(frame, 220, 320, 460, 400, white), 400) << "the uncovered text shows";
    // The hidden plate is centred at x 940 and spans 820 to 1060, rows 310 to 410. The sample
    // keeps 10 pixels off its left, top and bottom edges.
    EXPECT_EQ(Count(frame, 830, 320, 1060, 400, white), 0) << "the cover hides its text";
    // The sample holds 230 x 80 = 18400 pixels, so most of it must be the cover's blue. This rules
    // out passing the check above merely because nothing was drawn there.
    EXPECT_GT(Count(frame, 830, 320, 1060, 400, blue), 16000);
}

TEST_F(WindowDrawing, AWallFlashesAtItsHitPositionWhileItsHitTimeLasts) {
    Build(ArenaScene(R"(  - name: Wall
    position: [0, 1, 0]
    components:
      - {type: BoxCollider, size: [16, 2, 1]}
      - {type: MeshRenderer, mesh: Box, materials: [TestWall]}
)"));
    Open();
    auto* wall = FindObjectOfType<MeshRenderer>();
    // The floor has a MeshRenderer too, and which one the lookup above returns is not something to
    // rely on, so the wall is picked by name.
    for (MeshRenderer* r : FindObjectsOfType<MeshRenderer>())
        if (r->GetSceneObject().Name() == "Wall") wall = r;
    const auto yellow = [](FrameCapture::Pixel p) { return p.r > 150 && p.g > 150 && p.b < 100; };
    // Sets the material's two hit values, then runs a frame so that the picture shows them, and
    // counts yellow in a square of 30 x 30 pixels around two points 5 m either side of the wall's
    // centre. The wall is 2 high and centred at y 1, so the points at y 2 lie on its top, the face
    // seen from above.
    const auto flashAt = [&](float hitTime, float localX) {
        wall->Material()->SetFloat("_HitTime", hitTime);
        wall->Material()->SetVector("_HitPosition", {localX, 0, 0, 0});
        Frames(1);
        const FrameCapture frame = window->Capture();
        const Vec2 left = OnScreen({-5, 2, 0}), right = OnScreen({5, 2, 0});
        const auto around = [&](Vec2 p) {
            return Count(frame, static_cast<int>(p.x) - 15, static_cast<int>(p.y) - 15,
                         static_cast<int>(p.x) + 15, static_cast<int>(p.y) + 15, yellow);
        };
        return std::pair{around(left), around(right)};
    };
    // The hit position is in the wall's local space: x -5/16 is 5 m left of its centre.
    const auto [leftLit, rightDark] = flashAt(500, -5.0f / 16.0f);
    // A third of the 900 pixels in the square is enough, so the flash may have a soft or round
    // edge. The dark point on the right shows that the flash is local and does not colour the
    // whole wall.
    EXPECT_GT(leftLit, 300);
    EXPECT_EQ(rightDark, 0);
    // The position stays the same and only the time drops to 0, so the flash can have gone for no
    // other reason.
    const auto [leftFaded, rightStillDark] = flashAt(0, -5.0f / 16.0f);
    EXPECT_EQ(leftFaded, 0) << "no flash once the hit time is over";
    EXPECT_EQ(rightStillDark, 0);
}

}  // namespace
