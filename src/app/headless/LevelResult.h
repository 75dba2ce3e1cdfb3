#pragma once
#include <string>
#include <vector>

// How one level ended, as the run reports it.
struct LevelResult {
    int level = 0;  // logical level: 0 = the tutorial
    bool won = false;
    int rank = 0;  // 1 = the fattest; 0 = the player died
    float fat = 0.0f;
    float seconds = 0.0f;  // game seconds from the level's start to its decision

    // "level 3: won, rank 2, fat 57.3 kg, 30.0 s"
    std::string ToLine() const;
};

// "total: 5 levels, 4 won, 1 lost, win rate 80.0 %, 150.0 s played"
std::string TotalsLine(const std::vector<LevelResult>& results);
