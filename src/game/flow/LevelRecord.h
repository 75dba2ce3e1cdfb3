#pragma once

// The settings that make one level differ from another in the shared normal-level scene: the
// arenas' floor and wall materials and the opponents' difficulty. A plain value, so the game
// manager can hand out an adjusted copy without touching the designed record.
struct LevelRecord {
    int GroundMaterialIndex = 0;   // into GameManager's ground material list
    int WallsMaterialIndex = 0;    // into its wall material list
    float LevelDifficulty = 1.0f;  // the opponents' out-of-sight fat factor
};
