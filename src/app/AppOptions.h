#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

inline constexpr std::string_view AppVersion = "0.1.0";

// What the command line asked for. Each field is set by one row of the option table
// (CommandLine.cpp); a new option adds a field here and a row there.
struct AppOptions {
    bool help = false;
    bool version = false;
    bool listComponents = false;
    bool headless = false;
    int frames = -1;  // -1: until the window closes (headless: a default run)
    std::optional<uint64_t> seed;
    std::filesystem::path gameData;  // empty: the data folder the game was built with
    std::filesystem::path userData;  // empty: the user's data directory
    bool autoplay = false;
    int levels = -1;                   // -1: no limit
    int level = -1;                    // -1: where the saved progress is; else start at this logical level
    std::filesystem::path record;      // empty: no recording
    std::filesystem::path replay;      // empty: no replay
    std::filesystem::path screenshot;  // empty: none; else a PNG of the window after the last frame
    bool noSave = false;
    bool verbose = false;  // a run's report ends with where the player was left
    int windowWidth = 0;   // 0: a window that fits the display
    int windowHeight = 0;
};
