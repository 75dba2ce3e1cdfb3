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

struct ReplayFile {
    static constexpr const char* Header = "belly-rumble replay 1";
    // A day of play at 60 frames a second: a longer file is damaged, not a replay.
    static constexpr size_t MaxFrames = 24u * 3600u * 60u;

    std::string dataVersion;
    uint64_t seed = 0;
    // The persisted progress at the start, as key and value.
    std::vector<std::pair<std::string, int>> progress;
    std::vector<ReplayFrame> frames;

    bool Save(const std::filesystem::path& file, std::string& error) const;
    // A file that is not a replay, or is damaged anywhere, is refused with the line it fails on.
    static bool Load(const std::filesystem::path& file, ReplayFile& out, std::string& error);
};
