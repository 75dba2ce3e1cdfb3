#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "app/headless/InputOp.h"

// What a run fed the game, frame by frame, so the run can be played again exactly: the seed, the
// progress the run started from, the game data it was played with, and each frame's length and
// input. Kept as a small text file; frames without input that repeat the same length are written
// as one line with a count.
struct ReplayFrame {
    float frameTime = 0.0f;
    std::vector<InputOp> ops;
    bool operator==(const ReplayFrame&) const = default;
};

// A stored-progress key a replay may set, with the values the game can hold in it.
struct ReplayProgressKey {
    const char* name;
    int lowest;
    int highest;
};

struct ReplayFile {
    static constexpr const char* Header = "belly-rumble replay 1";
    // A day of play at 60 frames a second: a longer file is damaged, not a replay.
    static constexpr size_t MaxFrames = 24u * 3600u * 60u;
    // As long as a frame in the window may be; a longer one is no frame this game plays.
    static constexpr float LongestFrameTime = 0.1f;
    // Wider than any screen made; touches may stray off the screen, but not by more than that.
    static constexpr int MaxScreenSide = 16384;
    static constexpr float MaxTouchDistance = 4.0f * MaxScreenSide;
    // Far more than a frame ever needs: a longer line is damage, and is not read whole.
    static constexpr size_t MaxLineLength = 64u * 1024u;
    // The persisted progress: a recording keeps the ones set when it started.
    static const ReplayProgressKey ProgressKeys[4];

    std::string dataVersion;
    uint64_t seed = 0;
    // The persisted progress at the start, as key and value.
    std::vector<std::pair<std::string, int>> progress;
    std::vector<ReplayFrame> frames;

    bool Save(const std::filesystem::path& file, std::string& error) const;
    // Whether Save could write `file`, asked before the run rather than after it: the problem, or
    // empty. Leaves no file behind that was not there.
    static std::string CheckWritable(const std::filesystem::path& file);
    // A file that is not a replay, or is damaged anywhere (also values no run could have fed), is
    // refused with the line it fails on.
    static bool Load(const std::filesystem::path& file, ReplayFile& out, std::string& error);
};
