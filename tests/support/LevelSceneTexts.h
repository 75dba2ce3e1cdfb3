#pragma once
// Scene files, as text, for tests and benchmarks of the level flow: a main scene with the game
// manager, its level records and the hat progression, and a level scene with its controller, the
// player, opponents and the whole HUD (clock, ranking, result and hat screens) on a canvas whose
// buttons are pressed through the UI hit test.
#include <string>
#include <vector>

struct MainSceneLayout {
    // Level records: {ground material index, wall material index, difficulty}.
    struct Record {
        int ground = 0;
        int walls = 0;
        float difficulty = 1.0f;
    };
    std::vector<Record> records{{0, 0, 1.0f}, {1, 1, 1.5f}, {0, 1, 2.0f}};
    int groundMaterials = 2;
    int wallMaterials = 2;
    // Hats after the bare look; the marked ones are special.
    std::vector<bool> hats{false, true};
    std::string gameManagerExtra;  // field lines ("        _shouldLoadCustomLevel: true\n")
    std::string skinExtra;         // field lines for the SkinManager entry
};

struct LevelSceneLayout {
    std::string name = "Level";
    int index = 2;
    float playerFat = 0.0f;
    std::vector<float> opponentFats{0.0f, 0.0f, 0.0f};
    std::string opponentType = "Character";
    std::string controllerExtra;  // field lines for the LevelController entry
    std::string playerExtra;      // field lines for the PlayerCharacter entry
    std::string playerChildren;   // child entries ("      - name: ...") under the player
    std::string moreObjects;      // entries ("  - name: ...") appended to the scene's objects
    std::string hatViewExtra;     // field lines for the HatProgressView entry
};

// The material assets the main scene's lists name ("Ground0", "Wall0", ...).
std::string LevelMaterialsYaml();
std::string MainSceneYaml(const MainSceneLayout& layout = {});
std::string LevelSceneYaml(const LevelSceneLayout& layout = {});

// Screen points of the result and hat screens' buttons on the 1280 x 720 canvas.
struct LevelButtons {
    static constexpr float WinNextX = 640, WinNextY = 200;
    static constexpr float FailNextX = 640, FailNextY = 120;
    static constexpr float ClaimX = 640, ClaimY = 300;
};
