/*
 * Assembles level scenes as YAML text and loads them through the fixture. The static builders
 * return fragments with fixed indentation that join by plain concatenation: LevelYaml opens the
 * object list and appends the entries made by the character, fight area and food builders. The
 * level text refers to templates by name, and AddFoodTemplates registers them. BuildLevel comes
 * before StartLevel, which needs the player to exist.
 */
#include "support/FoodArena.h"

#include <algorithm>
#include <cstdio>

#include "game/characters/PlayerCharacter.h"
#include "support/SceneTexts.h"

// The %g format drops trailing zeros, so {0, -0.5, 20} becomes "[0, -0.5, 20]".
std::string FoodArenaTest::Text(Vec3 v) {
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "[%g, %g, %g]", v.x, v.y, v.z);
    return buffer;
}

std::string FoodArenaTest::FoodTemplateYaml(std::string_view name, float fat, bool special) {
    std::string y = "template: " + std::string(name) + "\nobject:\n  tag: Food\n";
    y += R"(  components:
    - type: SphereCollider
      isTrigger: true
      radius: 0.5
      layer: Food
    - type: ObjectTrigger
      _validTags: [Mouth]
    - type: Food
      _objectTrigger: .
      _mainObj: ./Look
      _canMove: false
)";
    // Six spaces make this a field of the component still open, so Food has to stay the last one
    // in the text above.
    y += "      _fat: " + std::to_string(fat) + "\n";
    if (special) y += "      _isSpecialFood: true\n";
    y += "  children:\n    - name: Look\n";
    return y;
}

std::string FoodArenaTest::CarrierTemplateYaml() {
    return R"(template: Carrier
object:
  components:
    - type: Rigidbody
      mass: 1
      drag: 2
    - type: SphereCollider
      radius: 0.3
      layer: Carrier
    - type: DroppedFoodHolder
      _rigid: .
)";
}

void FoodArenaTest::AddFoodTemplates() {
    AddTemplate(FoodTemplateYaml("Apple", 1, false));
    AddTemplate(FoodTemplateYaml("Pear", 2, false));
    AddTemplate(FoodTemplateYaml("Melon", 3, false));
    AddTemplate(FoodTemplateYaml("Cake", 1, true));
    AddTemplate(CarrierTemplateYaml());
}

std::string FoodArenaTest::LevelYaml(std::string_view objects, std::string_view normalFood,
                                     std::string_view levelFields) {
    std::string y = R"(scene: FoodArena
index: 7
objects:
  - name: Physics
    components:
      - type: CollisionLayers
        ignoredPairs: [[Character, Ground], [Food, Ground], [Food, Wall], [Food, Food], [Carrier, Character],
                       [Carrier, Food], [Carrier, Carrier]]
  - name: Level
    components:
      - type: LevelController
)";
    // A clock long enough for any test, unless the test sets its own.
    if (levelFields.find("_levelTime") == std::string_view::npos) y += "        _levelTime: 1000\n";
    // Lands in LevelController, the component still open here. Each line needs its own eight
    // spaces and a closing newline.
    y += std::string(levelFields);
    y += R"(      - type: LevelFoodManager
        AllFoodPrefabsList: Level
        _droppedFoodHolderPrefab: {template: Carrier}
      - type: FoodPrefabList
)";
    y += "        Prefabs: [";
    // Splits at the commas without trimming spaces. For "Apple,Pear" the first name ends at 5 and
    // start moves to 6; no comma is left, so the second ends at 10 and start becomes 11, which
    // stops the loop. An empty text gives an empty list.
    for (size_t start = 0; start < normalFood.size();) {
        const size_t end = std::min(normalFood.find(',', start), normalFood.size());
        y += std::string(start ? ", " : "") +
             "{template: " + std::string(normalFood.substr(start, end - start)) + "}";
        start = end + 1;
    }
    y += "]\n";
    y += R"(        SuperFoodPrefabs: [{template: Cake}]
  - name: Joystick
    components:
      - type: JoystickInputController
)";
    y += std::string(objects);
    return y;
}

std::string FoodArenaTest::CharacterEntry(std::string_view name, std::string_view type, Vec3 position,
                                          std::string_view extraFields, float mouthRadius) {
    const std::string n(name);
    // Only this exact type name gets the Player tag and the joystick; any other type is written as
    // an opponent.
    const bool player = type == "PlayerCharacter";
    std::string y = "  - name: " + n + "\n    tag: " + (player ? "Player" : "Opponent") + "\n";
    y += "    position: " + Text(position) + "\n";
    // The joystick line and extraFields are appended right after this text, so it has to end
    // inside the character's own component.
    y += CharacterComponentsYaml(type, "", R"(        center: [0, 1.1, 0]
        layer: Character
)");
    if (player) y += "        _joystick: Joystick\n";
    y += std::string(extraFields);
    // The mouth's centre is 1 above the character's origin, so the default radius of 1 reaches
    // down exactly to that origin.
    y += "    children:\n      - name: Mouth\n        tag: Mouth\n        position: [0, 1, 0]\n";
    y += "        components:\n          - type: SphereCollider\n            isTrigger: true\n";
    y += "            layer: Character\n            radius: " + std::to_string(mouthRadius) + "\n";
    y += "          - type: CharacterCollectTrigger\n            owner: " + n + "\n";
    return y;
}

std::string FoodArenaTest::FightAreaEntry(std::string_view name, Vec3 position, Vec3 size,
                                          const std::vector<Vec3>& points, std::string_view extraFields) {
    const std::string n(name);
    std::string y = "  - name: " + n + "\n    position: " + Text(position) + "\n";
    y += "    components:\n      - type: FightArea\n        _groundCollider: " + n + "/Floor\n";
    y += std::string(extraFields);
    y += "    children:\n      - name: Floor\n";
    // A box is centred on its object, so the floor is lowered by half its height: a size.y of 1
    // puts the centre at -0.5 and the top at 0.
    y += "        position: " + Text({0, -size.y / 2, 0}) + "\n";
    y += "        components:\n          - type: BoxCollider\n            layer: Ground\n";
    y += "            size: " + Text(size) + "\n";
    for (size_t i = 0; i < points.size(); ++i) {
        y += "      - name: Point" + std::to_string(i) + "\n        position: " + Text(points[i]) + "\n";
        y += "        components: [{type: FoodCreationPoint}]\n";
    }
    return y;
}

std::string FoodArenaTest::FoodEntry(std::string_view templateName, std::string_view name, Vec3 position,
                                     std::string_view fields) {
    std::string y = "  - template: " + std::string(templateName) + "\n    name: " + std::string(name) + "\n";
    y += "    position: " + Text(position) + "\n";
    // Without fields the overrides key is left out, and the food keeps all its template's values.
    if (!fields.empty())
        y += "    overrides:\n      - {object: ., component: Food, fields: {" + std::string(fields) + "}}\n";
    return y;
}

void FoodArenaTest::BuildLevel(std::string_view yaml) {
    Build(yaml);
    // A failed assertion in Build returns only from Build, so this frame runs even when the load
    // failed.
    host.Frame(0.02f);
}

void FoodArenaTest::StartLevel() {
    // Raises the move event directly, with no joystick input. A scene without a player fails the
    // test here instead of dereferencing null.
    PlayerCharacter* player = PlayerCharacter::Instance();
    ASSERT_NE(player, nullptr);
    player->Event_Move.Raise();
}
