// UI trees and pictures from data files, through the real loader.
#include <string>
#include <vector>

#include "UiFixture.h"
#include "platform/Assets.h"
#include "platform/Rendering.h"
#include "runtime/data/DataLoader.h"
#include "runtime/log/LogCapture.h"
#include "support/TempDir.h"
#include "support/TextData.h"

namespace {

// Feeds YAML text to the data loader and checks the UI objects, pictures and error reports that
// come out. Build loads a scene text into a new scene, and Find picks objects out of it by path;
// the loader and the error list are shared by the calls of a test. Assets and templates have to be
// loaded before a scene that names them. Because errors pile up in one list, the tests that loop
// over bad input clear it before each case.
class UiDataTest : public UiTest, protected TextData {
protected:
    // Returns the scene even when loading failed, so callers have to look at built before they use
    // what is in it. The running number keeps the index and name of each scene in a test distinct.
    Scene* Build(const std::string& yaml) {
        Scene* scene = host.World().NewScene(next, "Hud" + std::to_string(next), true);
        ++next;
        built = loader.BuildSceneFromText(yaml, "data/scenes/Hud.yaml", *scene, errors);
        return scene;
    }
    // The path starts below a root object: "Panel/Label" finds the label without naming the canvas
    // above it. The first root with a match wins, and null means that no root has one.
    SceneObject* Find(Scene& scene, std::string_view path) {
        for (SceneObject* root : scene.RootObjects())
            if (Transform* t = root->GetTransform().Find(path)) return &t->GetSceneObject();
        return nullptr;
    }
    // Outcome of the latest Build call; the next one overwrites it.
    bool built = false;
    int next = 3;
};

constexpr const char* Pictures = R"(
assets:
  - kind: Picture
    name: Knob
    shape: Circle
    size: [32, 32]
    color: [1, 0.5, 0]
)";

TEST_F(UiDataTest, AUiTreeFromDataIsLaidOutWhateverTheOrderOfItsFields) {
    ASSERT_TRUE(loader.LoadAssetsFromText(Pictures, "data/assets/Pictures.yaml", errors)) << Listing();
    Scene* scene = Build(R"(
scene: Hud
objects:
  - name: Canvas
    components:
      - type: Canvas
        referenceResolution: [1280, 720]
    children:
      - name: Panel
        components:
          - type: RectTransform
            anchoredPosition: [-10, -10]   # before the anchors and the size it is measured with
            sizeDelta: [200, 100]
            pivot: [1, 1]
            anchorMin: [1, 1]
            anchorMax: [1, 1]
          - type: Image
            picture: Knob
            color: [1, 1, 1, 0]
            fillAmount: 0.5
            fillMethod: Vertical
        children:
          - name: Label
            components:
              - type: RectTransform
                sizeDelta: [-20, -20]
                anchorMin: [0, 0]
                anchorMax: [1, 1]
              - type: Text
                text: Hello
                bold: true
                fontSize: 30
                alignment: Left
)");
    ASSERT_TRUE(built) << Listing();
    SceneObject* panel = Find(*scene, "Panel");
    SceneObject* label = Find(*scene, "Panel/Label");
    ASSERT_TRUE(panel && label);
    // The upper-right corner sits 10 units inside the canvas, at (1270, 710), and the panel
    // extends 200 x 100 from there to the left and down. The anchored position comes first in the
    // data, so the fields that follow must not disturb it.
    EXPECT_TRUE(Near(panel->GetComponent<RectTransform>()->ScreenRect(), {1070, 610, 200, 100}));
    // Stretched over the panel with a sizeDelta of -20, which leaves a margin of 10 on each side.
    EXPECT_TRUE(Near(label->GetComponent<RectTransform>()->ScreenRect(), {1080, 620, 180, 80}));

    const Image* image = panel->GetComponent<Image>();
    ASSERT_TRUE(image->GetPicture());
    EXPECT_EQ(image->GetPicture()->name, "Knob");
    EXPECT_EQ(image->GetPicture()->shape, PictureShape::Circle);
    // The data gives three colour components; the alpha is filled in as 1.
    EXPECT_EQ(image->GetPicture()->color, (Rgba{1, 0.5f, 0, 1}));
    EXPECT_FLOAT_EQ(image->FillAmount(), 0.5f);
    EXPECT_EQ(image->FillMethod(), ImageFillMethod::Vertical);
    Image* other = SceneObject::Create("Other")->AddComponent<Image>();
    other->SetPicture("Knob");
    // Compares the pointers and not the contents: both images have to hold the same picture
    // object.
    EXPECT_EQ(other->GetPicture(), image->GetPicture()) << "pictures are shared assets, found by name";
    other->SetPicture("Missing");
    // An unknown name clears the picture; the image does not hold on to Knob.
    EXPECT_EQ(other->GetPicture(), nullptr);
    const Text* text = label->GetComponent<Text>();
    EXPECT_EQ(text->GetText(), "Hello");
    EXPECT_TRUE(text->Bold());
    EXPECT_EQ(text->Alignment(), TextAlignment::Left);

    std::vector<RaycastResult> hits;
    // The point lies inside both rectangles, as the label covers 1080 to 1260 by 620 to 700. One
    // hit thus proves two things: an alpha of 0 does not stop an image from being hit, and a text
    // is not a target here.
    EventSystem::RaycastAll({1100, 650}, hits);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].object, panel) << "the transparent panel catches the press, the text lets it through";
}

TEST_F(UiDataTest, AnOverriddenSizeMovesWhatIsAnchoredInsideTheInstance) {
    ASSERT_TRUE(loader.LoadTemplateFromText(R"(
template: Dialog
object:
  name: Dialog
  components:
    - type: RectTransform
      sizeDelta: [200, 100]
  children:
    - name: Close
      components:
        - type: RectTransform
          anchorMin: [1, 1]
          anchorMax: [1, 1]
          pivot: [1, 1]
          sizeDelta: [20, 20]
)",
                                            "data/templates/Dialog.yaml", errors))
        << Listing();
    Scene* scene = Build(R"(
scene: Hud
objects:
  - name: Canvas
    components: [{type: Canvas, referenceResolution: [1280, 720]}]
    children:
      - template: Dialog
        overrides:
          - object: .
            component: RectTransform
            fields: {sizeDelta: [400, 300]}
)");
    ASSERT_TRUE(built) << Listing();
    SceneObject* close = Find(*scene, "Dialog/Close");
    ASSERT_TRUE(close);
    // Centred on the canvas, the 400 x 300 dialog reaches up to (840, 510), and the button takes
    // the last 20 units of each side. With the template's own 200 x 100 it would have been at
    // (720, 390).
    EXPECT_TRUE(Near(close->GetComponent<RectTransform>()->ScreenRect(), {820, 490, 20, 20}))
        << "still in the top-right corner of the grown dialog";
}

TEST_F(UiDataTest, BadUiDataIsReportedWhereItIs) {
    LogCapture log;
    ASSERT_TRUE(loader.LoadAssetsFromText(Pictures, "data/assets/Pictures.yaml", errors)) << Listing();
    const struct {
        const char* field;
        const char* value;
        const char* fragment;
    } cases[] = {
        {"fillAmount", "1.5", "out of range"},
        {"picture", "Nope", "no Picture named 'Nope'"},
        {"fillMethod", "Diagonal", "Horizontal"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        errors.clear();
        Build(std::string("scene: Hud\nobjects:\n  - name: Bar\n    components: [{type: Image, ") + c.field +
              ": " + c.value + "}]\n");
        EXPECT_FALSE(built);
        // Exactly one error: a bad field must not set off follow-up reports. The error also has to
        // name the field, so that it can be found in the data.
        ASSERT_EQ(errors.size(), 1u) << Listing();
        EXPECT_EQ(errors[0].field, c.field);
        EXPECT_NE(errors[0].message.find(c.fragment), std::string::npos) << errors[0].message;
    }
}

// A hat screen shows the hat itself: the picture names the material whose look the window draws,
// declared before or after it, and a silhouette of the same look.
TEST_F(UiDataTest, APictureMayBeAMaterialsLookOrItsSilhouette) {
    // The material comes last on purpose for this check: both pictures name it before it is
    // declared, so references can only be resolved once the whole list is known. The colour is
    // quoted because YAML would take a # after a space as the start of a comment.
    ASSERT_TRUE(loader.LoadAssetsFromText(R"(assets:
  - {kind: Picture, name: CrownPicture, look: CrownLook}
  - {kind: Picture, name: CrownShadow, look: CrownLook, silhouette: true, color: "#2E2A40"}
  - {kind: Material, name: CrownLook, shader: Hat, ints: {_Kind: 1}}
)",
                                          "data/assets/Hats.yaml", errors))
        << Listing();
    const auto picture = Assets::Get<Picture>("CrownPicture");
    const auto shadow = Assets::Get<Picture>("CrownShadow");
    const auto look = Assets::Get<Material>("CrownLook");
    ASSERT_TRUE(picture && shadow && look);
    // The picture has to point at the very material that the asset store hands out under that
    // name.
    EXPECT_EQ(picture->look, look);
    EXPECT_FALSE(picture->silhouette);
    EXPECT_EQ(shadow->look, look);
    EXPECT_TRUE(shadow->silhouette);
    // Each pair of hex digits is one channel from 0 to 255, scaled to 0 to 1: 2E is 46, so red is
    // 46 / 255. Without a fourth pair the alpha is 1.
    EXPECT_EQ(shadow->color, Rgba(0x2E / 255.0f, 0x2A / 255.0f, 0x40 / 255.0f, 1));
}

TEST_F(UiDataTest, APictureWithAnUnknownKeyOrShapeIsRefused) {
    LogCapture log;
    const struct {
        // Indented by four spaces so that the line joins the same mapping as kind and name when it
        // is added to the text below.
        const char* entry;
        const char* fragment;
    } cases[] = {
        {"    file: knob.png\n", "unknown key 'file'"}, {"    shape: Hexagon\n", "Circle"},
        {"    size: big\n", "expected [x, y]"},         {"    look: NoSuchMaterial\n", "NoSuchMaterial"},
        {"    silhouette: maybe\n", "maybe"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        errors.clear();
        const std::string yaml = std::string("assets:\n  - kind: Picture\n    name: Odd\n") + c.entry;
        EXPECT_FALSE(loader.LoadAssetsFromText(yaml, "data/assets/Odd.yaml", errors));
        // More than one error is allowed here, but the first has to be the telling one. The check
        // also keeps errors[0] from being read on an empty list.
        ASSERT_FALSE(errors.empty());
        EXPECT_NE(errors[0].message.find(c.fragment), std::string::npos) << Listing();
    }
}

}  // namespace
