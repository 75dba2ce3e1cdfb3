/*
 * Formats level results, one line per level and one for the totals, as text for the run's output.
 */
#include "app/headless/LevelResult.h"

#include <cstdio>

std::string LevelName(int level) {
    return level == 0 ? std::string("tutorial") : "level " + std::to_string(level);
}

std::string RankText(int rank) {
    return rank == 0 ? std::string("died") : "rank " + std::to_string(rank);
}

std::string LevelResult::ToLine() const {
    char line[160];
    // snprintf cuts the line to the buffer if needed, and the temporary strings behind c_str()
    // live until the call is done.
    std::snprintf(line, sizeof line, "%s: %s, %s, fat %.1f kg, %.1f s", LevelName(level).c_str(),
                  won ? "won" : "lost", RankText(rank).c_str(), static_cast<double>(fat),
                  static_cast<double>(seconds));
    return line;
}

std::string TotalsLine(const std::vector<LevelResult>& results) {
    int won = 0;
    double seconds = 0.0;
    for (const LevelResult& r : results) {
        won += r.won ? 1 : 0;
        seconds += r.seconds;
    }
    const int count = static_cast<int>(results.size());
    // Starting with 100.0 makes this floating-point: 4 won of 5 gives 80.0. No levels gives 0
    // instead of dividing by zero.
    const double rate = count > 0 ? 100.0 * won / count : 0.0;
    char line[160];
    std::snprintf(line, sizeof line, "total: %d levels, %d won, %d lost, win rate %.1f %%, %.1f s played",
                  count, won, count - won, rate, seconds);
    return line;
}
