#include "support/GameScene.h"

#include <string>
#include <vector>

#include "game/characters/CharacterThemeProvider.h"
#include "game/foundation/GeneralFuncs.h"
#include "platform/World.h"

namespace {
std::string Listing(const std::vector<LoadError>& errors) {
    std::string text;
    for (const LoadError& e : errors) text += e.ToString() + "\n";
    return text;
}
}  // namespace

GameSceneTest::GameSceneTest() { CharacterThemeProvider::RestoreDeclaredOrderForTests(); }

GameSceneTest::~GameSceneTest() { GeneralFuncs::SetEditorOrWindowsForTests(false); }

HostOptions GameSceneTest::Options() {
    HostOptions o;
    o.openStore = false;
    return o;
}

void GameSceneTest::Build(std::string_view yaml) {
    std::vector<LoadError> errors;
    ObjectWorld& world = host.World();
    world.BeginBatch();
    const bool ok = loader.BuildSceneFromText(yaml, "test.yaml", *world.DefaultScene(), errors);
    world.EndBatch();
    ASSERT_TRUE(ok) << Listing(errors);
}

void GameSceneTest::AddTemplate(std::string_view yaml) {
    std::vector<LoadError> errors;
    ASSERT_TRUE(loader.LoadTemplateFromText(yaml, "template.yaml", errors)) << Listing(errors);
}

namespace {
std::string CharacterYaml(std::string_view name, std::string_view tag, std::string_view type, std::string_view x,
                          std::string_view extra, std::string_view children) {
    std::string y;
    y += "  - name: " + std::string(name) + "\n";
    y += "    tag: " + std::string(tag) + "\n";
    y += "    position: [" + std::string(x) + ", 1, 0]\n";
    y += R"(    components:
      - type: Rigidbody
        mass: 1
        useGravity: false
        freezePositionY: true
        freezeRotationX: true
        freezeRotationY: true
        freezeRotationZ: true
      - type: CapsuleCollider
      - type: Animator
      - type: AnimController
        _animator: .
      - type: SkinnedMeshRenderer
        blendShapeWeights: [0]
      - type: ObjectCollision
        _validTags: [Player, Opponent]
)";
    y += "      - type: " + std::string(type) + "\n";
    y += R"(        _capsuleCollider: .
        _rigid: .
        _animController: .
        _mesh: .
        _objectCollision: .
)";
    y += std::string(extra);
    if (!children.empty()) y += "    children:\n" + std::string(children);
    return y;
}
}  // namespace

std::string ArenaYaml(std::string_view playerExtra, std::string_view opponentExtra, std::string_view playerChildren) {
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
    y += CharacterYaml("Player", "Player", "PlayerCharacter", "0",
                       std::string("        _joystick: Joystick\n") + std::string(playerExtra), playerChildren);
    y += CharacterYaml("Opponent", "Opponent", "Character", "5", opponentExtra, "");
    return y;
}
