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

    // "level 3: won, rank 2, fat 57.3 kg, 30.0 s"; "tutorial: lost, died, fat 0.0 kg, 12.5 s"
    std::string ToLine() const;
};

// "tutorial" for logical level 0, else "level 3".
std::string LevelName(int level);
// "rank 2"; "died" for rank 0.
std::string RankText(int rank);

// "total: 5 levels, 4 won, 1 lost, win rate 80.0 %, 150.0 s played"
std::string TotalsLine(const std::vector<LevelResult>& results);
