#pragma once
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "app/headless/LevelResult.h"
#include "app/headless/ReplayFile.h"

class Host;

// The game without a window: the real frame loop with a fixed frame time, as fast as the machine
// allows, optionally played by the autoplay bot or fed from a replay, reporting each decided level.
struct HeadlessSettings {
    static constexpr float DefaultFrameTime = 1.0f / 60.0f;
    // Game seconds a run may go on after its last decided level, so the result's button is pressed
    // and the progress it earns is stored.
    static constexpr float Aftermath = 10.0f;
    // No level decided in this many game seconds means the run is stuck.
    static constexpr float LongestLevel = 300.0f;

    float frameTime = DefaultFrameTime;
    int frames = -1;  // stop after this many frames (-1: no limit)
    int levels = -1;  // stop after this many decided levels (-1: no limit)
    bool autoplay = false;
    const ReplayFile* replay = nullptr;  // feed this instead of the bot; ends with its frames
    ReplayFile* record = nullptr;        // keep what was fed, frame by frame
    FILE* progress = nullptr;            // a line of progress now and then (none when null)
    std::function<bool()> stop;          // ends the run after a frame where it answers true
};

class HeadlessRun {
public:
    HeadlessRun(Host& host, HeadlessSettings settings);
    ~HeadlessRun();

    // Plays until a limit is reached; prints one line per decided level and the totals to `out`.
    // False when the run got stuck (a level that is never decided).
    bool Run(FILE* out);

    const std::vector<LevelResult>& Results() const { return _results; }
    uint64_t FramesRun() const { return _framesRun; }

private:
    struct Parts;
    bool Finished() const;
    void OneFrame(FILE* out);
    void ReportProgress();

    Host& _host;
    HeadlessSettings _settings;
    std::unique_ptr<Parts> _parts;
    std::vector<LevelResult> _results;
    uint64_t _framesRun = 0;
    double _lastDecisionAt = 0.0;
    double _lastProgressAt = 0.0;
    bool _stuck = false;
};
