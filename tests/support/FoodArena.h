#pragma once
// A level built for the food, ram, wall and camera tests: the level controller, the food registry
// with its templates, a dropped-food carrier, the game's layer table, a joystick, and what each
// test adds (characters with collection volumes, fight areas with floors, walls and points).
#include <string>
#include <string_view>
#include <vector>

#include "platform/Math.h"
#include "support/GameScene.h"

class FoodArenaTest : public GameSceneTest {
public:
    // The texts, for benchmarks too. A food template (a trigger on layer Food relaying "Mouth"
    // visits, not moving), and the carrier template "Carrier" (mass 1, drag 2, layer Carrier).
    static std::string FoodTemplateYaml(std::string_view name, float fat, bool special);
    static std::string CarrierTemplateYaml();
    // The scene text: the level objects, then `objects` (entries "  - ..."). `normalFood` names the
    // normal food templates ("Apple,Pear"); `levelFields` adds field lines to the level controller.
    // Colliders are on the game's layers (Character, Food, Carrier, Ground, Wall) and the scene
    // holds the game's table of layers that ignore each other.
    static std::string LevelYaml(std::string_view objects, std::string_view normalFood = "Apple",
                                 std::string_view levelFields = "");
    // A character floating just above the floor (its capsule never touches it, whatever its size)
    // with its mouth: a trigger of `mouthRadius` reaching down to the floor, tagged "Mouth".
    static std::string CharacterEntry(std::string_view name, std::string_view type, Vec3 position,
                                      std::string_view extraFields = "", float mouthRadius = 1.0f);
    // A fight area: an object at `position` whose child "Floor" is a box of `size` with its top at
    // the area's height, and creation points at `points` (relative to the area). `extraFields` add
    // lines to the FightArea component.
    static std::string FightAreaEntry(std::string_view name, Vec3 position, Vec3 size,
                                      const std::vector<Vec3>& points, std::string_view extraFields = "");
    // A food made from a template, lying at `position`.
    static std::string FoodEntry(std::string_view templateName, std::string_view name, Vec3 position,
                                 std::string_view fields = "");
    static std::string Text(Vec3 v);

protected:
    // Normal food "Apple" (1 kg), "Pear" (2 kg) and "Melon" (3 kg), super food "Cake" (1 kg), and
    // the carrier.
    void AddFoodTemplates();
    // Builds the scene and runs its first frame (names, fat, registration, the level armed).
    void BuildLevel(std::string_view yaml);
    // The player's first move starts the level.
    void StartLevel();
};
