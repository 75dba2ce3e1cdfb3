/*
 * Writes the main scene and a level scene as YAML text from a layout a test fills in. Small
 * builders each return the lines of one object or component, shifted by the indent they are given,
 * and the two scene functions join them in order. Nesting comes from spaces alone, so text
 * appended after a component's last line extends that component; the layouts' extra fields rely on
 * this. Paths such as Canvas/Timer must match the object names written further down in the same
 * text.
 */
#include "support/LevelSceneTexts.h"

#include <string_view>

#include "support/SceneTexts.h"

namespace {

// Always six decimals, so 8 becomes "8.000000"; anything smaller than half a millionth is written
// as zero.
std::string Str(float v) {
    std::string s = std::to_string(v);
    return s;
}

// A character entry at (x, 1, z) that floats at its height so only the game moves it.
std::string CharacterEntry(const std::string& name, std::string_view tag, std::string_view type, float x,
                           float fat, std::string_view extra, std::string_view children = "") {
    std::string y = "  - name: " + name + "\n    tag: " + std::string(tag) + "\n";
    y += "    position: [" + Str(x) + ", 1, 0]\n";
    y += CharacterComponentsYaml(type, R"(        drag: 10
)",
                                 "");
    // Continues the component that CharacterComponentsYaml left open, and extra goes on in the
    // same one.
    y += "        _initialFat: " + Str(fat) + "\n";
    y += std::string(extra);
    // The children key is written only when there is something below it. The caller's entries must
    // already be indented to sit under it.
    if (!children.empty()) y += "    children:\n" + std::string(children);
    return y;
}

// A UI rectangle filling its parent; `indent` is that of the component entries' dashes.
std::string Stretch(std::string_view indent) {
    // Copied into a string because a string_view cannot be joined with +.
    const std::string i(indent);
    return i + "- type: RectTransform\n" + i + "  anchorMin: [0, 0]\n" + i + "  anchorMax: [1, 1]\n" + i +
           "  sizeDelta: [0, 0]\n";
}

// Ends right after the Text component, whose dash is four spaces past indent. A caller can
// therefore append a further component at that depth, as the timer's Big text does.
std::string TextChild(std::string_view indent, std::string_view name, bool active = true) {
    const std::string i(indent);
    std::string y = i + "- name: " + std::string(name) + "\n";
    if (!active) y += i + "  active: false\n";
    return y + i + "  components:\n" + Stretch(i + "    ") + i + "    - type: Text\n";
}

// One ranking line: a background image and three texts. The names of the four children have to
// match the ./BG, ./Rank, ./Name and ./Fat paths in the component's fields.
std::string RankingRow(std::string_view indent, std::string_view name) {
    const std::string i(indent);
    std::string y = i + "- name: " + std::string(name) + "\n" + i + "  components:\n" + Stretch(i + "    ");
    y += i + "    - type: RankingItem\n";
    y += i + "      _color_NormalBG: [0.2, 0.2, 0.2]\n";
    y += i + "      _color_PlayerBG: [0.1, 0.3, 0.9]\n";
    y += i + "      _color_NormalRank: [1, 1, 1]\n";
    y += i + "      _color_PlayerRank: [1, 0.9, 0]\n";
    y += i + "      _nameNormalFontSize: 20\n";
    y += i + "      _namePlayerFontSize: 26\n";
    y += i + "      _imgBG: ./BG\n" + i + "      _txtRank: ./Rank\n";
    y += i + "      _txtName: ./Name\n" + i + "      _txtFat: ./Fat\n";
    y += i + "  children:\n";
    y += i + "    - name: BG\n" + i + "      components:\n" + Stretch(i + "        ") + i +
         "        - type: Image\n" + i + "          raycastTarget: false\n";
    y += TextChild(i + "    ", "Rank") + TextChild(i + "    ", "Name") + TextChild(i + "    ", "Fat");
    return y;
}

// A ranking view with three top rows and the player's row, under `indent`.
std::string RankingViewEntry(std::string_view indent, std::string_view name, bool active) {
    const std::string i(indent);
    const std::string path = "Canvas/" + std::string(name);
    std::string y = i + "- name: " + std::string(name) + "\n";
    if (!active) y += i + "  active: false\n";
    y += i + "  components:\n" + Stretch(i + "    ");
    y += i + "    - type: RankingView\n";
    y += i + "      _items: [./Row0, ./Row1, ./Row2]\n";
    y += i + "      _playerItem: ./PlayerRow\n";
    y += i + "  children:\n";
    // The first three rows fill _items in order and the last is _playerItem, so a row added here
    // also needs its path in the fields above.
    for (const char* row : {"Row0", "Row1", "Row2", "PlayerRow"}) y += RankingRow(i + "    ", row);
    return y;
}

// Takes x and y as positions on the 1280 by 720 canvas, measured from a corner, and writes them as
// offsets from its middle: (840, 260) becomes [200, -100]. This holds only while the parent fills
// the canvas and the reference resolution stays the same.
std::string ButtonEntry(std::string_view indent, std::string_view name, float x, float y,
                        std::string_view children = "") {
    const std::string i(indent);
    std::string e = i + "- name: " + std::string(name) + "\n" + i + "  components:\n";
    e += i + "    - type: RectTransform\n";
    e += i + "      anchoredPosition: [" + Str(x - 640) + ", " + Str(y - 360) + "]\n";
    e += i + "      sizeDelta: [200, 60]\n";
    e += i + "    - type: Image\n" + i + "    - type: Button\n";
    if (!children.empty()) e += i + "  children:\n" + std::string(children);
    return e;
}

// Here indent is that of the dashes themselves. The controller's animator is the one on the same
// object, so both components must go into the same list.
std::string Animated(std::string_view indent) {
    const std::string i(indent);
    return i + "- type: Animator\n" + i + "- type: AnimController\n" + i + "  _animator: .\n";
}

}  // namespace

std::string LevelMaterialsYaml() {
    std::string y = "assets:\n";
    // Gives Ground0 to Ground3 and Wall0 to Wall3. The main scene's material lists use these
    // names, so a layout that asks for more than four of a kind would name materials not made
    // here.
    for (int k = 0; k < 4; ++k) {
        y += "  - {kind: Material, name: Ground" + std::to_string(k) + ", shader: Ground}\n";
        y += "  - {kind: Material, name: Wall" + std::to_string(k) + ", shader: Wall}\n";
    }
    return y;
}

// The component lists at the top refer to records and hats by path, and the objects themselves
// follow below. Both halves loop over the same layout vectors, which keeps names and counts in
// step.
std::string MainSceneYaml(const MainSceneLayout& layout) {
    std::string y = "scene: Main\nindex: 0\nobjects:\n  - name: GameManager\n    components:\n";
    y += "      - type: GameManager\n        _levelLoadInfo_Tutorial: Records/Tutorial\n";
    y += "        _levelLoadInfos: [";
    for (size_t k = 0; k < layout.records.size(); ++k)
        y += (k ? ", " : "") + std::string("Records/R") + std::to_string(k);
    y += "]\n        _groundMaterials: [";
    for (int k = 0; k < layout.groundMaterials; ++k)
        y += (k ? ", " : "") + std::string("Ground") + std::to_string(k);
    y += "]\n        _wallMaterials: [";
    for (int k = 0; k < layout.wallMaterials; ++k)
        y += (k ? ", " : "") + std::string("Wall") + std::to_string(k);
    // Closes the wall list, then adds the test's own lines to GameManager before the next
    // component starts.
    y += "]\n" + layout.gameManagerExtra;
    y += "      - type: VelmoraAnalytics\n      - type: SkinManager\n        _hatInfos: [Hats/Bare";
    // Hats/Bare comes first and numbering starts at 1, so layout.hats[0] is Hat1, the second entry
    // of the list. With no hats the list holds only the bare head.
    for (size_t k = 0; k < layout.hats.size(); ++k) y += ", Hats/Hat" + std::to_string(k + 1);
    y += "]\n" + layout.skinExtra + "  - name: Records\n    children:\n";
    // Written without fields, so the tutorial's record keeps the component's own defaults, unlike
    // the numbered records below.
    y += "      - name: Tutorial\n        components:\n          - type: LevelLoadInfo\n";
    for (size_t k = 0; k < layout.records.size(); ++k) {
        const MainSceneLayout::Record& r = layout.records[k];
        y += "      - name: R" + std::to_string(k) +
             "\n        components:\n          - type: LevelLoadInfo\n";
        y += "            GroundMaterialIndex: " + std::to_string(r.ground) + "\n";
        y += "            WallsMaterialIndex: " + std::to_string(r.walls) + "\n";
        y += "            LevelDifficulty: " + Str(r.difficulty) + "\n";
    }
    y +=
        "  - name: Hats\n    children:\n      - name: Bare\n        components:\n          - type: HatInfo\n";
    for (size_t k = 0; k < layout.hats.size(); ++k) {
        y += "      - name: Hat" + std::to_string(k + 1) +
             "\n        components:\n          - type: HatInfo\n";
        y += "            HatName: Hat" + std::to_string(k + 1) + "\n";
        y += "            Description: \"Hat number " + std::to_string(k + 1) + "\"\n";
        // The string constructor is needed, as two plain character pointers cannot be added.
        y += std::string("            IsSpecialHat: ") + (layout.hats[k] ? "true" : "false") + "\n";
    }
    return y;
}

// Goes from the level objects and characters to the canvas with its views. Views named by
// UIManager are direct children of Canvas, and a view's own ./ paths are resolved among the
// children written after it.
std::string LevelSceneYaml(const LevelSceneLayout& layout) {
    std::string y = "scene: " + layout.name + "\nindex: " + std::to_string(layout.index) + "\nobjects:\n";
    y += R"(  - name: Level
    components:
      - type: LevelController
        _fatalHitAnimController: Level/FatalHit
)";
    // Still inside LevelController, so these lines need eight spaces; UIManager starts right after
    // them.
    y += layout.controllerExtra;
    y += R"(      - type: UIManager
        CharUIRootTr: Canvas/Labels
        FoodFever: Canvas/FoodFever
        TimerView: Canvas/Timer
        RankingView: Canvas/Ranking
        WinLoseView: Canvas/Result
        FingerMoveView: Canvas/Finger
        ShowDown: Canvas/ShowDown
        HatProgressView: Canvas/Hat
      - type: CameraFollow
    children:
      - name: FatalHit
        components:
)";
    // Supplies the AnimController that the level's _fatalHitAnimController path points to.
    y += Animated("          ");
    y += "  - name: Joystick\n    components:\n      - type: JoystickInputController\n";
    y += CharacterEntry("Player", "Player", "PlayerCharacter", 0.0f, layout.playerFat,
                        "        _joystick: Joystick\n" + layout.playerExtra, layout.playerChildren);
    // Opponents stand on the x axis 8 units apart, with the player at 0: three of them are at 8,
    // 16 and 24, named Opponent1 to Opponent3.
    for (size_t k = 0; k < layout.opponentFats.size(); ++k)
        y += CharacterEntry("Opponent" + std::to_string(k + 1), "Opponent", layout.opponentType,
                            8.0f * static_cast<float>(k + 1), layout.opponentFats[k], "");
    y += R"(  - name: Canvas
    components:
      - type: Canvas
        referenceResolution: [1280, 720]
    children:
      - name: JoystickArea
        components:
)";
    y += Stretch("          ");
    // Alpha 0 keeps the area invisible. Unlike the hat's images, this one does not turn
    // raycastTarget off.
    y += "          - type: Image\n            color: [1, 1, 1, 0]\n          - type: "
         "JoystickRaycastChecker\n";
    y += "      - name: Labels\n        components:\n" + Stretch("          ");
    y += "      - name: FoodFever\n        active: false\n        components:\n" + Animated("          ");
    y += "          - type: FoodFever\n            _animController: .\n";
    y += "      - name: Finger\n        active: false\n        components:\n" + Stretch("          ");
    y += "          - type: View\n";
    y += "      - name: ShowDown\n        active: false\n        components:\n" + Animated("          ");
    y += "          - type: ShowDown\n            _animController: .\n";
    y += R"(      - name: Timer
        active: false
        components:
)";
    y += Stretch("          ");
    y += "          - type: TimerView\n            _txtTimeSmall: ./Small\n            _txtTimeBig: ./Big\n";
    y += "            _bigTimeAnimController: ./Big\n        children:\n";
    y += TextChild("          ", "Small");
    // Big starts inactive. The fourteen spaces match the depth of its Text component (ten plus
    // four), so the animator pair joins Big's list, where _bigTimeAnimController looks for it.
    y += TextChild("          ", "Big", false) + Animated("              ");
    y += RankingViewEntry("      ", "Ranking", false);
    y += R"(      - name: Result
        active: false
        components:
)";
    y += Stretch("          ") + Animated("          ");
    y += R"(          - type: WinLoseView
            _winRoot: ./Win
            _loseRoot: ./Lose
            _btnWinNext: ./Win/Next
            _btnFailNext: ./Lose/Retry
            _txtWin: ./Win/Sentence
            _txtLose: ./Lose/Sentence
            _animController: .
            _rankingView: ./Ranking
        children:
          - name: Win
            active: false
            components:
)";
    y += Stretch("              ") + "            children:\n";
    y += TextChild("              ", "Sentence");
    // Result and Win both stretch over the canvas, so the button ends up at the LevelButtons
    // position, which a test can press by the same constants.
    y += ButtonEntry("              ", "Next", LevelButtons::WinNextX, LevelButtons::WinNextY);
    y += "          - name: Lose\n            active: false\n            components:\n" +
         Stretch("              ");
    y += "            children:\n";
    // Hidden at first, while the sentence under Win is active as soon as its root is.
    y += TextChild("              ", "Sentence", false);
    y += ButtonEntry("              ", "Retry", LevelButtons::FailNextX, LevelButtons::FailNextY);
    // A second ranking, reached through WinLoseView's ./Ranking; the one that UIManager names is
    // Canvas/Ranking.
    y += RankingViewEntry("          ", "Ranking", false);
    y += R"(      - name: Hat
        active: false
        components:
)";
    y += Stretch("          ");
    y += R"(          - type: Animator
          - type: HatProgressView
            hatProgressFill: ./Fill
            hatSilhuette: ./Silhouette
            hatProgressText: ./Percent
            bonusText: ./Bonus
            animator: .
            btnClaim: ./Claim
            btnClaimText: ./Claim/Caption
)";
    // Extends HatProgressView, the last component of the hat object, before its children begin.
    y += layout.hatViewExtra;
    y += R"(        children:
          - name: Silhouette
            components:
)";
    y += Stretch("              ") + "              - type: Image\n                raycastTarget: false\n";
    y += "          - name: Fill\n            components:\n" + Stretch("              ") +
         "              - type: Image\n                raycastTarget: false\n";
    y += TextChild("          ", "Percent") + TextChild("          ", "Bonus") +
         TextChild("          ", "Name");
    // The caption is indented four past the button's own dash, the depth of ButtonEntry's
    // children, which makes ./Claim/Caption resolve.
    y += ButtonEntry("          ", "Claim", LevelButtons::ClaimX, LevelButtons::ClaimY,
                     TextChild("              ", "Caption"));
    // Back at the top level: entries here must start with two spaces and a dash to be siblings of
    // Canvas and not part of the hat view.
    y += layout.moreObjects;
    return y;
}
