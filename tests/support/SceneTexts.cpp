/*
 * Puts scene files together from fixed pieces of YAML and the caller's lines, pasted in unchecked,
 * so indentation and closing newlines are part of every argument. The arena's two characters go
 * through one helper, which builds on the same component list that tests can ask for directly; the
 * joystick canvas is a text of its own.
 */
#include "support/SceneTexts.h"

// The components every test character carries: a body floating at its height that turns about y
// only, a capsule, the animation driver, a belly mesh and the ram relay, then the character of
// `type` wired to them. Extra lines go under the body and under the capsule.
std::string CharacterComponentsYaml(std::string_view type, std::string_view bodyFields,
                                    std::string_view colliderFields) {
    std::string y = R"(    components:
      - type: Rigidbody
        mass: 1
)";
    // These lines continue the Rigidbody entry, so each needs eight spaces in front and a newline
    // at its end.
    y += bodyFields;
    y += R"(        useGravity: false
        freezePositionY: true
        freezeRotationX: true
        freezeRotationY: true
        freezeRotationZ: true
      - type: CapsuleCollider
)";
    y += colliderFields;
    y += R"(      - type: Animator
      - type: AnimController
        _animator: .
      - type: SkinnedMeshRenderer
        blendShapeWeights: [0]
      - type: ObjectCollision
        _validTags: [Player, Opponent]
)";
    // The character comes last, so field lines a caller appends to the result still belong to its
    // entry.
    y += "      - type: " + std::string(type) + "\n";
    y += R"(        _capsuleCollider: .
        _rigid: .
        _animController: .
        _mesh: .
        _objectCollision: .
)";
    return y;
}

namespace {
// `x` is pasted in as text: "5" gives the position [5, 1, 0].
std::string CharacterYaml(std::string_view name, std::string_view tag, std::string_view type,
                          std::string_view x, std::string_view extra, std::string_view children) {
    std::string y;
    y += "  - name: " + std::string(name) + "\n";
    y += "    tag: " + std::string(tag) + "\n";
    y += "    position: [" + std::string(x) + ", 1, 0]\n";
    y += CharacterComponentsYaml(type);
    y += std::string(extra);
    // `extra` has to come before this key, or its fields would land among the children.
    if (!children.empty()) y += "    children:\n" + std::string(children);
    return y;
}
}  // namespace

std::string ArenaYaml(std::string_view playerExtra, std::string_view opponentExtra,
                      std::string_view playerChildren) {
    std::string y = R"(scene: Test
index: 7
objects:
  - name: Level
    components:
      - type: LevelController
      - type: UIManager
        CharUIRootTr: Level/Labels
        FoodFever: Level/Banner
      - type: SkinManager
      - type: CameraFollow
    children:
      - name: Labels
      - name: Banner
        active: false
        components:
          - type: Animator
          - type: AnimController
            _animator: .
          - type: FoodFever
            _animController: .
  - name: Joystick
    components:
      - type: JoystickInputController
)";
    // The joystick line goes ahead of the caller's fields, so `playerExtra` needs no wiring of its
    // own. The player stands at x 0 and the opponent at x 5.
    y += CharacterYaml("Player", "Player", "PlayerCharacter", "0",
                       std::string("        _joystick: Joystick\n") + std::string(playerExtra),
                       playerChildren);
    y += CharacterYaml("Opponent", "Opponent", "Character", "5", opponentExtra, "");
    return y;
}

std::string JoystickAreaYaml(std::string_view moreChildren) {
    // The text ends inside the canvas's list of children, so what is appended becomes a sibling of
    // JoystickArea.
    return std::string(R"(scene: Hud
index: 11
objects:
  - name: Canvas
    components:
      - type: Canvas
        referenceResolution: [1280, 720]
    children:
      - name: JoystickArea
        components:
          - type: RectTransform
            anchorMin: [0, 0]
            anchorMax: [1, 1]
            sizeDelta: [0, 0]
          - type: Image
            color: [1, 1, 1, 0]
          - type: JoystickRaycastChecker
)") + std::string(moreChildren);
}
