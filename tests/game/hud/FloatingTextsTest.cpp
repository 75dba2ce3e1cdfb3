// Floating gain texts, world-space name labels and info plates, and the ranking list that
// buttons wired in data switch.
#include <gtest/gtest.h>

#include <string>

#include "game/hud/CharacterInfo.h"
#include "game/hud/FoodGainDisplay.h"
#include "game/hud/NameText.h"
#include "game/hud/RankingList.h"
#include "platform/Assets.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/Rendering.h"
#include "platform/Text.h"
#include "platform/Transform.h"
#include "support/GameScene.h"

namespace {

class FloatingTexts : public GameSceneTest {
protected:
    // Builds a scene with one gain text that starts red at (1, 2, 3). The fields are pasted after
    // the last component, so they need eight spaces of indentation to belong to it; an empty
    // string leaves the defaults, for which the tests expect the target (0, 10, 0).
    FoodGainDisplay* Gain(std::string_view fields) {
        Build(std::string(R"(scene: T
index: 7
objects:
  - name: Gain
    position: [1, 2, 3]
    components:
      - type: Text
        color: [1, 0, 0, 1]
      - type: FoodGainDisplay
)") + std::string(fields));
        return Find<FoodGainDisplay>("Gain");
    }
    Text& TextOf(const char* name) { return *Find<Text>(name); }
    Vec3 LocalPos(const char* name) { return Find<Text>(name)->GetTransform().LocalPosition(); }
};

// The move and the fade start in the same step and advance together, so the fade's curve can be
// read off the distance already moved, whatever the frame rate.
void ExpectFadeMatchesMove(const Text& text, Vec3 position) {
    const Vec3 from{1, 2, 3}, to{0, 10, 0};
    // The height gives the fraction of the way covered, and the other two axes are then held
    // against it. This needs no knowledge of the duration or of the time that has passed.
    const float f = (position.y - from.y) / (to.y - from.y);
    EXPECT_NEAR(position.x, from.x + (to.x - from.x) * f, 1e-4f) << "a straight line";
    EXPECT_NEAR(position.z, from.z + (to.z - from.z) * f, 1e-4f) << "a straight line";
    // Halfway, f = 0.5 gives s = 0.75 - 0.25 = 0.5: alpha is 0.5, red 1 + 127 = 128 and green
    // 127.5. The target colour counts to 255 and not to 1, hence the large factors below.
    const float s = 3 * f * f - 2 * f * f * f;
    EXPECT_NEAR(text.Color().a, 1.0f - s, 1e-3f) << "smooth-step fade at fraction " << f;
    EXPECT_NEAR(text.Color().r, 1.0f + 254.0f * s, 0.05f);
    EXPECT_NEAR(text.Color().g, 255.0f * s, 0.05f);
}

TEST_F(FloatingTexts, GainTextMovesLinearlyToItsTargetAndFadesAlongTheSmoothStep) {
    Gain("");
    host.Frame(0.5f);
    ExpectFadeMatchesMove(TextOf("Gain"), LocalPos("Gain"));
    host.Frames(4, 0.5f);
    // The text rises from 2 to 10, so 8 is the whole way. The bounds make sure that this sample
    // falls in the middle of the curve and not at an end, where a wrong curve would look right.
    const float f = (LocalPos("Gain").y - 2.0f) / 8.0f;
    EXPECT_GT(f, 0.3f);
    EXPECT_LT(f, 0.6f);
    ExpectFadeMatchesMove(TextOf("Gain"), LocalPos("Gain"));
    host.Frames(10, 0.5f);
    const Vec3 end = LocalPos("Gain");
    // Exact comparisons: the last step has to set the target itself, not a sum of small steps that
    // comes close to it.
    EXPECT_EQ(end.x, 0.0f);
    EXPECT_EQ(end.y, 10.0f);
    EXPECT_EQ(end.z, 0.0f);
    EXPECT_EQ(TextOf("Gain").Color(), (Rgba{255, 255, 255, 0})) << "ends exactly on the target colour";
}

TEST_F(FloatingTexts, GainTextWithNoDurationJumpsAndKeepsItsColour) {
    Gain("        duration: 0\n        positionToMoveTo: [4, 5, 6]\n");
    host.Frame(0.02f);
    const Vec3 p = LocalPos("Gain");
    EXPECT_EQ(p.x, 4.0f);
    EXPECT_EQ(p.y, 5.0f);
    EXPECT_EQ(p.z, 6.0f);
    // More frames pass before the colour is read, so a fade that began late would show up too.
    host.Frames(5, 0.02f);
    EXPECT_EQ(TextOf("Gain").Color(), (Rgba{1, 0, 0, 1})) << "no fade starts";
}

TEST_F(FloatingTexts, OneColourFadeRunsWhateverTheFrameRate) {
    // Many short frames inside the first third: a fade started again on each of them would pull
    // the curve away from the move's.
    Gain("        duration: 1\n");
    // Ten rounds of nine frames cover 0.9 of the one-second move, so the samples spread over the
    // whole curve. The 20 frames after the loop run past its end.
    for (int i = 0; i < 10; ++i) {
        host.Frames(9, 0.01f);
        ExpectFadeMatchesMove(TextOf("Gain"), LocalPos("Gain"));
    }
    host.Frames(20, 0.01f);
    EXPECT_EQ(TextOf("Gain").Color().a, 0.0f);
}

// Both labels start with rotations other than the camera's tilt, so the tilt test cannot pass
// untouched. The plate has one active and one inactive image, and the body supplies a weight with
// a fraction.
constexpr const char* Labels = R"(scene: T
index: 7
objects:
  - name: Name
    position: [0, 2, 0]
    rotation: [0, 90, 10]
    components:
      - type: Text
      - type: NameText
        outlineMaterial: Outline
  - name: Info
    rotation: [0, 45, 0]
    components:
      - type: CharacterInfo
        nameText: Info/Name
        fatAmount: Info/Fat
        fatReference: Body
        labelColor: [0, 1, 0, 1]
    children:
      - name: Name
        components:
          - type: Text
      - name: Fat
        components:
          - type: Text
      - name: Plate
        components:
          - type: Image
      - name: Hidden
        active: false
        components:
          - type: Image
  - name: Body
    components:
      - type: SkinnedMeshRenderer
        blendShapeWeights: [37.5]
)";

class NameLabels : public FloatingTexts {
protected:
    void SetUp() override {
        std::vector<LoadError> errors;
        // The material is loaded before the scene, whose NameText refers to it by name. ASSERT
        // stops here on failure, because the scene would otherwise be built without it.
        ASSERT_TRUE(
            loader.LoadAssetsFromText("assets:\n  - {kind: Material, name: Outline, shader: TextOutline}\n",
                                      "data/assets/Texts.yaml", errors))
            << ListErrors(errors);
        Build(Labels);
    }
};

TEST_F(NameLabels, PlayerNameTakesTheOutlineWhichStaysAfterwards) {
    NameText* name = Find<NameText>("Name");
    name->SetName(true);
    EXPECT_EQ(TextOf("Name").GetText(), "YOU");
    EXPECT_EQ(TextOf("Name").GetMaterial(), Assets::Get<Material>("Outline"));
    name->SetName(false);
    EXPECT_EQ(TextOf("Name").GetText(), NameText::OpponentName);
    EXPECT_EQ(TextOf("Name").GetMaterial(), Assets::Get<Material>("Outline")) << "not swapped back";
}

TEST_F(NameLabels, OpponentNameLeavesTheMaterialAlone) {
    Find<NameText>("Name")->SetName(false);
    // The scene gives this Text no material, so null means that SetName(false) left it as it was.
    EXPECT_EQ(TextOf("Name").GetMaterial(), nullptr);
}

TEST_F(NameLabels, LabelsHoldTheCameraTiltAfterEveryFrame) {
    host.Frame(0.02f);
    const Quat tilt = Quat::Euler(70, 0, 0);
    const Transform* tilted[] = {&Find<NameText>("Name")->GetTransform(),
                                 &Find<CharacterInfo>("Info")->GetTransform()};
    for (const Transform* t : tilted) {
        const Quat r = t->Rotation();
        const std::string object = t->GetSceneObject().Name();
        // Two axes are compared because forward alone would miss a roll about it, such as the 10
        // degrees Name starts with.
        EXPECT_LT(Vec3::Angle(r * Vec3::Forward(), tilt * Vec3::Forward()), 0.01f) << object;
        EXPECT_LT(Vec3::Angle(r * Vec3::Up(), tilt * Vec3::Up()), 0.01f) << object;
    }
}

TEST_F(NameLabels, InfoPlateShowsTheBellyWeightAndTintsEveryImageBelowIt) {
    host.Frame(0.02f);
    EXPECT_EQ(Find<Text>("Fat")->GetText(), "37.5") << "the blend-shape weight, not the fat";
    // A weight above 100 is shown as it is, and a whole number without decimals.
    Find<SkinnedMeshRenderer>("Body")->SetBlendShapeWeight(0, 150);
    host.Frame(0.02f);
    EXPECT_EQ(Find<Text>("Fat")->GetText(), "150");
    EXPECT_EQ(Find<Image>("Plate")->Color(), (Rgba{0, 1, 0, 1}));
    // This object is inactive, so the tint has to reach images that a search of active objects
    // would pass over.
    EXPECT_EQ(Find<Image>("Hidden")->Color(), (Rgba{0, 1, 0, 1}));
    CharacterInfo* info = Find<CharacterInfo>("Info");
    info->SetName(true);
    EXPECT_EQ(info->nameText->GetText(), "YOU");
    info->SetName(false);
    EXPECT_EQ(info->nameText->GetText(), NameText::OpponentName);
}

// The fields start as "-", so one that nobody wrote to can be told apart. The button lists two
// calls, whose order in the data is the order expected on a click.
constexpr const char* Ranking = R"(scene: T
index: 7
objects:
  - name: Ranking
    components:
      - type: RankingList
        rankingField1: Ranking/F1
        rankingField2: Ranking/F2
        rankingField3: Ranking/F3
        rankingText1: first
        rankingText2: second
        rankingText3: third
    children:
      - name: F1
        components: [{type: Text, text: "-"}]
      - name: F2
        components: [{type: Text, text: "-"}]
      - name: F3
        components: [{type: Text, text: "-"}]
  - name: Button
    components:
      - type: Button
        onClick:
          - {target: Ranking, method: TwoIsOne}
          - {target: Ranking, method: ThreeIsThree}
)";

TEST_F(FloatingTexts, RankingListOperationsPutTheirTexts) {
    Build(Ranking);
    RankingList* list = Find<RankingList>("Ranking");
    struct Case {
        // A pointer to a member function lets the table name each operation; the loop calls it on
        // the same list.
        void (RankingList::*op)();
        const char* field;
        const char* text;
    };
    // The three F1 operations run one after another on one field, so each must replace the text
    // the last one put there.
    const Case cases[] = {
        {&RankingList::OneIsOne, "F1", "first"},     {&RankingList::OneIsTwo, "F1", "second"},
        {&RankingList::OneIsThree, "F1", "third"},   {&RankingList::TwoIsOne, "F2", "first"},
        {&RankingList::TwoIsTwo, "F2", "second"},    {&RankingList::ThreeIsTwo, "F3", "second"},
        {&RankingList::ThreeIsThree, "F3", "third"},
    };
    for (const Case& c : cases) {
        (list->*c.op)();
        EXPECT_EQ(Find<Text>(c.field)->GetText(), c.text);
    }
}

TEST_F(FloatingTexts, ButtonWiredInDataCallsTheNamedMethodsInOrder) {
    Build(Ranking);
    int heard = 0;
    // By the time this listener runs, the calls wired in the data have already changed F2.
    Find<Button>("Button")->Event_OnClick.Subscribe([&] {
        ++heard;
        EXPECT_EQ(Find<Text>("F2")->GetText(), "first") << "data calls come before listeners";
    });
    Find<Button>("Button")->Click();
    // F1 still has its starting text, so the click ran nothing beyond the wired methods.
    EXPECT_EQ(Find<Text>("F1")->GetText(), "-");
    EXPECT_EQ(Find<Text>("F2")->GetText(), "first");
    EXPECT_EQ(Find<Text>("F3")->GetText(), "third");
    EXPECT_EQ(heard, 1);
}

TEST_F(FloatingTexts, ButtonCallToAMethodNobodyHasIsALoadError) {
    std::string yaml = Ranking;
    // Replaces the 16 characters of "method: TwoIsOne" with a name that RankingList does not have;
    // the rest of the scene stays valid.
    yaml.replace(yaml.find("method: TwoIsOne"), 16, "method: TwoIsFour");
    std::vector<LoadError> errors;
    EXPECT_FALSE(loader.BuildSceneFromText(yaml, "test.yaml", *host.World().DefaultScene(), errors));
    EXPECT_NE(ListErrors(errors).find("TwoIsFour"), std::string::npos) << ListErrors(errors);
    // The bad call sits in the last object, yet the valid Ranking object before it must not remain
    // either.
    EXPECT_EQ(Find<RankingList>("Ranking"), nullptr) << "nothing half-loaded";
}

}  // namespace
