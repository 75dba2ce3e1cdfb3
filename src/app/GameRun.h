#pragma once
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include "app/headless/InputOp.h"
#include "app/headless/LevelResult.h"
#include "app/headless/ReplayFile.h"

class Host;

// What one run of the game is to do, in a window or headless.
struct RunSettings {
    static constexpr float HeadlessFrameTime = 1.0f / 60.0f;
    // Game seconds a run may go on after its last decided level, so the result's button is pressed
    // and the progress it earns is stored.
    static constexpr float Aftermath = 10.0f;
    // No level decided in this many game seconds means a run without a player is stuck.
    static constexpr float LongestLevel = 300.0f;

    float frameTime = HeadlessFrameTime;  // headless frames (a replay has its own)
    int frames = -1;                      // stop after this many frames (-1: no limit)
    int levels = -1;                      // stop after this many decided levels (-1: no limit)
    bool autoplay = false;
    bool playerAtTheWindow = false;      // a person plays: no level is too long
    bool verbose = false;                // the report ends with where the player was left
    const ReplayFile* replay = nullptr;  // feed this instead of the bot; ends with its frames
    ReplayFile* record = nullptr;        // keep what was fed, frame by frame
    FILE* out = stdout;                  // a line per decided level, and the totals (none when null)
    FILE* progress = nullptr;            // a line of progress now and then (none when null)
    std::function<bool()> stop;          // ends the run after a frame where it answers true
};

// One run of the game, frame by frame: the frame's input (the bot's, a replay's or the window's)
// goes in through Feed and is recorded, the host advances, and each decided level is reported.
// Headless it runs as fast as the machine allows; a window calls Frame with its own frame times.
class GameRun {
public:
    GameRun(Host& host, RunSettings settings);
    ~GameRun();
    GameRun(const GameRun&) = delete;
    GameRun& operator=(const GameRun&) = delete;

    // Hands one op to the game's input, for the coming frame, and keeps it for the recording.
    void Feed(const InputOp& op);
    // The bot's or the replay's input, then one frame of the host, then the level watch.
    void Frame(float frameTime);
    // The length of the next headless frame: the replay's, or the settings'.
    float NextFrameTime() const;
    bool Finished() const;
    bool BotPlays() const;

    // Frames until finished, then the report. False when the run got stuck (a level that is never
    // decided).
    bool RunHeadless();
    // The totals of a run that plays levels (and, verbose, where it left the player).
    void Report() const;

    const std::vector<LevelResult>& Results() const { return _results; }
    uint64_t FramesRun() const { return _framesRun; }
    bool Stuck() const { return _stuck; }

private:
    struct Parts;
    void ReportProgress();

    Host& _host;
    RunSettings _settings;
    std::unique_ptr<Parts> _parts;
    std::vector<LevelResult> _results;
    uint64_t _framesRun = 0;
    double _lastDecisionAt = 0.0;
    double _lastProgressAt = 0.0;
    bool _stuck = false;
};
