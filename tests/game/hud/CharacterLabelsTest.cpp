// Character labels: the fat number, its colour against the player, the sugar-rush gauge, the fade
// with distance from the view and the placement at the screen's edge with the arrow.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "OverheadView.h"
#include "game/characters/Character.h"
#include "game/characters/PlayerCharacter.h"
#include "game/hud/CharacterUI.h"
#include "game/hud/IndicatorUI.h"
#include "platform/Assets.h"
#include "platform/Image.h"
#include "platform/Text.h"
#include "platform/Transform.h"

namespace {

// Template for the labels under test, with two placeholders that Setup fills: %IND% takes more
// IndicatorUI fields and %BG% the switch for the plate. The player, fatter, slimmer and equal
// colours differ from one another and from the number's own grey, so a check can tell which one
// was chosen.
constexpr const char* Label = R"(template: Label
object:
  name: Label
  components:
    - type: RectTransform
    - type: IndicatorUI
      _size: [40, 30]
      _arrowTr: Label/Arrow
%IND%    - type: CharacterUI
      _indicatorUi: .
      _txtFat: Label/Fat
      _sugarRushRoot: Label/Rush
      _sugarRushTutorialObj: Label/RushHint
      _ramTutorialObj: Label/RamHint
      _imgSugarRushBar: Label/Rush/Bar
      _imgTextBG: Label/Plate
      _imgArrow: Label/Arrow
      _playerColor: [0, 0, 1, 1]
      _fatterEnemyColor: [1, 0, 0, 1]
      _slimmerEnemyColor: [0, 1, 0, 1]
      _equalEnemyColor: [1, 1, 0, 1]
%BG%
  children:
    - name: Fat
      components: [{type: RectTransform}, {type: Text, color: [0.5, 0.5, 0.5, 1]}]
    - name: Plate
      components: [{type: RectTransform}, {type: Image}]
    - name: Arrow
      components: [{type: RectTransform}, {type: Image}]
    - name: Rush
      components: [{type: RectTransform}]
      children:
        - name: Bar
          components: [{type: RectTransform}, {type: Image}]
    - name: RushHint
    - name: RamHint
      position: [0, 50, 0]
      components: [{type: RectTransform, sizeDelta: [200, 40]}]
)";

// Handed to ArenaYaml as raw text, so the indentation matters. What a test passes as playerExtra
// is appended to it and needs the same depth.
constexpr const char* Labelled = "        _charUIPrefab: {template: Label}\n        _showUI: true\n";

// A player and an opponent, both with labels, seen by the overhead view. Tests that use player or
// opponent must call Setup first, as both pointers are null until then; tests of the loader or of
// StateAt alone do without it.
class CharacterLabels : public OverheadView {
protected:
    void Setup(bool showTextBG = false, std::string playerExtra = "", std::string indicatorExtra = "") {
        std::string label = Label;
        label.replace(label.find("%BG%"), 4, showTextBG ? "      _showTextBG: true" : "");
        // The placeholder shares its line with the next component, so indicatorExtra must bring
        // its own indentation and end in a newline, or be empty.
        label.replace(label.find("%IND%"), 5, indicatorExtra);
        // Registered before the arena is built, because the characters name the template as their
        // label prefab.
        AddTemplate(label);
        Build(ArenaYaml(Labelled + playerExtra, Labelled));
        Build(ViewYaml());
        // One frame runs before the labels are asked for, and the checks below confirm that both
        // characters have theirs.
        host.Frame(0.02f);
        player = Find<Character>("Player");
        opponent = Find<Character>("Opponent");
        ASSERT_NE(player->CharUI(), nullptr);
        ASSERT_NE(opponent->CharUI(), nullptr);
    }
    // Searches the label's direct children first and then one level further down, where Bar sits
    // under Rush. A name that is not found throws, so a misspelt part ends the test with its name
    // instead of a null access.
    static SceneObject& Part(Character* c, const char* name) {
        for (Transform* t : c->CharUI()->GetTransform().Children())
            if (t->GetSceneObject().Name() == name) return t->GetSceneObject();
        for (Transform* t : c->CharUI()->GetTransform().Children())
            for (Transform* u : t->Children())
                if (u->GetSceneObject().Name() == name) return u->GetSceneObject();
        throw std::logic_error(std::string("no label part ") + name);
    }
    static Text& FatText(Character* c) { return *Part(c, "Fat").GetComponent<Text>(); }
    // Sets alpha to 1, because the distance fade works on alpha and would otherwise disturb the
    // colour comparisons.
    static Rgba RGB(Rgba c) { return {c.r, c.g, c.b, 1}; }
    Vec3 LabelPos(Character* c) const { return c->CharUI()->GetTransform().LocalPosition(); }
    float ArrowAngle(Character* c) const {
        // Turns the arrow's rest direction by its rotation. If it then points to the screen's
        // right, up is (1, 0) and the angle is atan2(-1, 0), which is -90 degrees.
        const Vec3 up = Part(c, "Arrow").GetTransform().LocalRotation() * Vec3::Up();
        return std::atan2(-up.x, up.y) * Rad2Deg;  // counter-clockwise from the screen's up
    }

    Character* player = nullptr;
    Character* opponent = nullptr;
};

TEST_F(CharacterLabels, FatShowsAsAWholeNumberTruncated) {
    Setup();
    // Rounding would show 1 and 13 for 0.99 and 12.9.
    for (const auto& [fat, shown] : {std::pair{0.99f, "0"}, {100.0f, "100"}, {12.9f, "12"}, {0.0f, "0"}}) {
        opponent->SetFat(fat);
        EXPECT_EQ(FatText(opponent).GetText(), shown) << fat;
    }
}

TEST_F(CharacterLabels, ColourComparesExactFatWithThePlayers) {
    Setup();
    struct Case {
        float playerFat, opponentFat;
        Rgba expected;
        const char* what;
    };
    const Case cases[] = {
        {20, 20, {1, 1, 0, 1}, "equal"},
        {20.4f, 20.0f, {0, 1, 0, 1}, "slimmer although both show 20"},
        {10, 30, {1, 0, 0, 1}, "fatter"},
    };
    for (const Case& c : cases) {
        // The order matters. In the second case the opponent's 20 first meets the player's 20 left
        // from the case before and is equal; only the player's step to 20.4 makes it slimmer, so
        // the label must react to the player's change as well as its own.
        opponent->SetFat(c.opponentFat);
        player->SetFat(c.playerFat);  // the player's change recolours the opponent's label
        EXPECT_EQ(RGB(FatText(opponent).Color()), c.expected) << c.what;
        EXPECT_EQ(RGB(Part(opponent, "Arrow").GetComponent<Image>()->Color()), c.expected) << c.what;
        EXPECT_EQ(RGB(FatText(player).Color()), (Rgba{0, 0, 1, 1})) << "the player's own colour";
    }
}

TEST_F(CharacterLabels, AfterThePlayersDeathOpponentsShowFatterForGood) {
    Setup();
    player->SetFat(50);
    opponent->SetFat(10);
    // At 10 against 50 the opponent was slimmer, so red can only come from the death itself.
    player->Die();
    EXPECT_EQ(RGB(FatText(opponent).Color()), (Rgba{1, 0, 0, 1}));
    // The number goes on following the fat, while the colour no longer compares.
    opponent->SetFat(5);
    EXPECT_EQ(FatText(opponent).GetText(), "5");
    EXPECT_EQ(RGB(FatText(opponent).Color()), (Rgba{1, 0, 0, 1}));
}

TEST_F(CharacterLabels, WithThePlateTheNumberKeepsItsColourAndThePlateIsTinted) {
    Setup(true);
    player->SetFat(10);
    opponent->SetFat(30);
    // The grey is the template's own text colour; the red for fatter, 30 against 10, goes to the
    // plate instead.
    EXPECT_EQ(RGB(FatText(opponent).Color()), (Rgba{0.5f, 0.5f, 0.5f, 1}));
    EXPECT_EQ(RGB(Part(opponent, "Plate").GetComponent<Image>()->Color()), (Rgba{1, 0, 0, 1}));
    EXPECT_TRUE(Part(opponent, "Plate").ActiveSelf());
}

TEST_F(CharacterLabels, SugarRushGaugeFollowsOnlyWhileSwitchedOn) {
    Setup();
    CharacterUI* label = player->CharUI();
    Image* bar = Part(player, "Bar").GetComponent<Image>();
    EXPECT_FALSE(Part(player, "Rush").ActiveSelf()) << "hidden at creation";
    EXPECT_FALSE(Part(player, "RushHint").ActiveSelf());
    EXPECT_FALSE(Part(player, "RamHint").ActiveSelf());
    label->SetShouldShowSugarRushBar(false);
    // While the gauge is switched off a new value neither shows it nor moves the bar, which stays
    // at the 1 it started with.
    player->SetSugarRushFat(30);
    EXPECT_FALSE(Part(player, "Rush").ActiveSelf());
    EXPECT_FLOAT_EQ(bar->FillAmount(), 1.0f) << "unchanged";
    label->SetShouldShowSugarRushBar(true);
    player->SetSugarRushFat(75);
    EXPECT_TRUE(Part(player, "Rush").ActiveSelf());
    // The bar shows the share of the fat needed to start a rush, which makes that threshold a
    // divisor.
    EXPECT_FLOAT_EQ(bar->FillAmount(), 75.0f / player->GetCurrentNeededFatForSugarRushStart());
    // At zero the gauge hides again even though it is still switched on.
    player->SetSugarRushFat(0);
    EXPECT_FALSE(Part(player, "Rush").ActiveSelf());
}

TEST_F(CharacterLabels, ASugarRushThresholdOfZeroIsRefusedByTheLoader) {
    std::vector<LoadError> errors;
    // The threshold divides the gauge's fill, so zero has to be stopped at loading, with an error
    // that names the field.
    const std::string yaml = ArenaYaml("        _sugarRushStartNeededFat: 0\n");
    EXPECT_FALSE(loader.BuildSceneFromText(yaml, "test.yaml", *host.World().DefaultScene(), errors));
    EXPECT_NE(ListErrors(errors).find("_sugarRushStartNeededFat"), std::string::npos) << ListErrors(errors);
}

TEST_F(CharacterLabels, FadeStatesAndAlphaByViewCoordinates) {
    struct Case {
        Vec2 view;
        CharacterUI::DistToPlayerState state;
        float alpha;
    };
    using S = CharacterUI::DistToPlayerState;
    // The view runs from 0 to 1 on both axes, and what counts is how far a point lies beyond it.
    // At y = -1 it is 1.0 outside and alpha is 0.7; at x = 2.2 it is 1.2 outside and alpha is
    // about 0.5. The fade stops at 0.2, which Middle reaches before Far begins.
    const Case cases[] = {
        {{0.5f, 0.5f}, S::Near, 1.0f},    {{1.6f, 0.5f}, S::Near, 1.0f},
        {{-0.5f, -0.5f}, S::Near, 1.0f},  {{2.2f, 0.5f}, S::Middle, 1.0f - 0.5f / 1.000001f},
        {{3.0f, 0.5f}, S::Middle, 0.2f},  {{3.5f, 0.5f}, S::Far, 0.2f},
        {{0.5f, -2.0f}, S::Middle, 0.2f}, {{0.5f, -1.0f}, S::Middle, 0.7f},
    };
    for (const Case& c : cases) {
        // Starts outside the valid range, so a path that forgot to write alpha would fail the
        // check.
        float alpha = -1;
        EXPECT_EQ(CharacterUI::StateAt(c.view, alpha), c.state) << c.view.x << ", " << c.view.y;
        EXPECT_NEAR(alpha, c.alpha, 1e-4f) << c.view.x << ", " << c.view.y;
    }
}

TEST_F(CharacterLabels, OpponentLabelFadesWithDistanceFromTheViewAndThePlayersNever) {
    Setup();
    // The view spans about 41 x 23 world units around the origin.
    opponent->GetTransform().SetPosition({200, 1, 0});
    // The player stands just as far out on the other side, so distance cannot explain why its
    // label stays opaque.
    player->GetTransform().SetPosition({-200, 1, 0});
    host.Frame(0.02f);
    EXPECT_EQ(opponent->CharUI()->DistanceState(), CharacterUI::DistToPlayerState::Far);
    EXPECT_FLOAT_EQ(FatText(opponent).Color().a, 0.2f);
    EXPECT_FLOAT_EQ(FatText(player).Color().a, 1.0f);
    opponent->GetTransform().SetPosition({5, 1, 0});
    host.Frame(0.02f);
    EXPECT_FLOAT_EQ(FatText(opponent).Color().a, 1.0f);
}

TEST_F(CharacterLabels, OffScreenLabelsStickToTheEdgeWithTheArrowTowardsTheCharacter) {
    Setup();
    struct Case {
        Vec3 position;
        Vec2 label;
        float arrow;
        const char* what;
    };
    // The canvas is 1280 x 720, so its edges lie at 640 and 360 from the centre; less the label's
    // _size of 40 and 30, that leaves 600 and 330. In the last two cases height 30 is above the
    // camera at height 20, which looks down. Projecting a point behind a camera mirrors it, so
    // left and right would swap without special handling.
    const Case cases[] = {
        {{100, 1, 0}, {600, 0}, -90, "right"},
        {{-100, 1, 0}, {-600, 0}, 90, "left"},
        {{0, 1, 100}, {0, 330}, 0, "up"},
        {{0, 1, -100}, {0, -330}, 180, "down"},
        {{100, 30, 0}, {600, 0}, -90, "behind the camera, to the right"},
        {{-100, 30, 0}, {-600, 0}, 90, "behind the camera, to the left"},
    };
    for (const Case& c : cases) {
        opponent->GetTransform().SetPosition(c.position);
        host.Frame(0.02f);
        const Vec3 p = LabelPos(opponent);
        EXPECT_NEAR(p.x, c.label.x, 0.5f) << c.what;
        EXPECT_NEAR(p.y, c.label.y, 0.5f) << c.what;
        // Compares the angles modulo a full turn, since "down" may come out as 180 or as -180.
        EXPECT_NEAR(std::fabs(Mathf::DeltaAngle(ArrowAngle(opponent), c.arrow)), 0.0f, 0.5f) << c.what;
        EXPECT_TRUE(Part(opponent, "Arrow").ActiveSelf()) << "the arrow shows at the edge: " << c.what;
        EXPECT_TRUE(opponent->CharUI()->GetComponent<IndicatorUI>()->IsClamped()) << c.what;
    }
    opponent->GetTransform().SetPosition({5, 1, 0});  // 19 below the camera
    host.Frame(0.02f);
    // Half the view's height at depth 19 is 19 * tan(30°), about 10.97, and half its width 16/9 of
    // that, about 19.5. Five units to the right is then 0.256 of the half width, which puts the
    // label near x = 164.
    const float vx = (5.0f / (19.0f * std::tan(30.0f * Deg2Rad) * 1280.0f / 720.0f) + 1) / 2;
    EXPECT_NEAR(LabelPos(opponent).x, vx * 1280 - 640, 1.0f) << "on screen: over its character";
    EXPECT_NEAR(ArrowAngle(opponent), 0.0f, 1e-3f) << "the arrow rests";
    EXPECT_FALSE(Part(opponent, "Arrow").ActiveSelf()) << "and hides while its character is on screen";
}

TEST_F(CharacterLabels, TheArrowPointsAtTheCharacterNotAlongTheLabelsPull) {
    // The label rides 100 units above its character: a character off the right edge at the
    // screen's height has its label pulled in level, and the arrow points down to the right.
    Setup(false, "", "      _extraOffset: [0, 100]\n");
    opponent->GetTransform().SetPosition({100, 1, 0});
    host.Frame(0.02f);
    const IndicatorUI& indicator = *opponent->CharUI()->GetComponent<IndicatorUI>();
    EXPECT_NEAR(LabelPos(opponent).x, 600.0f, 0.5f);
    EXPECT_NEAR(LabelPos(opponent).y, 100.0f, 0.5f);
    // The label is held at height 100 while its character projects to height 0, so the way to it
    // runs right and down and turns the arrow past -90, which would be level.
    const Vec2 towards = indicator.FollowedPoint() - indicator.PlacedPosition();
    EXPECT_LT(towards.y, 0.0f);
    EXPECT_NEAR(ArrowAngle(opponent), IndicatorUI::ArrowAngle(towards), 0.01f);
    EXPECT_LT(ArrowAngle(opponent), -90.0f) << "right and down";
}

TEST_F(CharacterLabels, TheLabelStandsOverTheTopOfItsCharactersBallAsTheCameraSeesIt) {
    // A ball 2 m ahead of the character's pivot (up the screen under this camera), of radius 1,
    // in the character's own space: its top as this camera sees it lies one radius further up the
    // screen, and all of it grows with the character.
    Setup(false, "", "      _followLocalPoint: [0, 0, 2]\n      _followRadius: 1\n");
    // Half the canvas height, 360, covers about 10.97 m at this depth, so a metre takes about 32.8
    // units. The ball's centre 2 m ahead plus its radius of 1 gives 3 m: about 98 units at scale 1
    // and 197 at scale 2, both short of the edge limit of 330.
    const float perMetre = 360.0f / (19.0f * std::tan(30.0f * Deg2Rad));  // canvas units at 19 m
    for (const float scale : {1.0f, 2.0f}) {
        opponent->GetTransform().SetPositionAndRotation({0, 1, 0}, Quat::Identity());
        opponent->GetTransform().SetLocalScale({scale, scale, scale});
        host.Frame(0.02f);
        EXPECT_NEAR(LabelPos(opponent).x, 0.0f, 0.5f) << scale;
        EXPECT_NEAR(LabelPos(opponent).y, 3.0f * scale * perMetre, 0.5f) << scale;
    }
}

TEST_F(CharacterLabels, ShownHintsAreKeptInsideTheView) {
    Setup();
    CharacterUI& label = *opponent->CharUI();
    label.SetIsRamTutorialVisible(true);
    // The hint is 200 x 40 and sits 50 above its label. At the right edge its centre can go no
    // further than 640 - 100 = 540. At the top it would land at 330 + 50 = 380, outside the view,
    // so it flips to 330 - 50 = 280; merely pushing it in would lay it over the label.
    const struct {
        Vec3 position;
        Vec2 hint;  // the hint's centre on the canvas
        const char* what;
    } cases[] = {
        {{0, 1, 0}, {0, 50}, "on screen: where the label has it"},
        {{100, 1, 0}, {540, 50}, "at the right edge: pulled in sideways"},
        {{0, 1, 100}, {0, 280}, "at the top: under the label"},
        {{-100, 1, 100}, {-540, 280}, "in a corner: both"},
    };
    for (const auto& c : cases) {
        opponent->GetTransform().SetPosition(c.position);
        host.Frame(0.02f);
        // Called after the frame, because the hint is fitted relative to where the frame has
        // placed the label.
        label.KeepHintsInside({-640, -360}, {640, 360});
        // The hint's position is relative to its label, so the sum gives canvas coordinates.
        const Vec3 hint = LabelPos(opponent) + Part(opponent, "RamHint").GetTransform().LocalPosition();
        EXPECT_NEAR(hint.x, c.hint.x, 0.5f) << c.what;
        EXPECT_NEAR(hint.y, c.hint.y, 0.5f) << c.what;
    }
}

TEST_F(CharacterLabels, ALabelGoesWithItsCharacterHoweverItDied) {
    Setup();
    opponent->Die();
    host.Frame(0.02f);
    EXPECT_EQ(opponent->CharUI(), nullptr) << "the dying character takes its label";
    // A label that came to a character already dead leaves by itself.
    CharacterUI* late = Instantiate(*Templates::Find("Label")->GetComponent<CharacterUI>());
    // The opponent is already dead at this point, so no death is still to come that could take
    // this label away.
    late->Init(opponent, Rgba::White(), false);
    // The Ref turns empty when its object is destroyed and can be tested after the frame, when the
    // raw pointer may dangle.
    const Ref<CharacterUI> kept = late;
    host.Frame(0.02f);
    EXPECT_FALSE(kept) << "gone within a frame";
}

}  // namespace
