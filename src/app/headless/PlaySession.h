#pragma once
#include <filesystem>
#include <functional>
#include <optional>

#include "app/AppOptions.h"
#include "app/GameRun.h"
#include "app/headless/ReplayFile.h"

class Host;
struct HostOptions;

// What a run needs around the host for recording and replaying: a replay's seed, progress and
// fresh data folder before the host starts, its game-data check, the recording's header, and the
// run's settings from the options.
class PlaySession {
public:
    explicit PlaySession(const AppOptions& app) : _app(app) {}
    ~PlaySession();
    PlaySession(const PlaySession&) = delete;
    PlaySession& operator=(const PlaySession&) = delete;

    // Reads the replay (if any) and fills in the host's options. False, having said why, when the
    // replay cannot be played: unreadable, damaged, or made with other game data.
    bool Prepare(HostOptions& options);
    // With the host up and before the main scene loads: the replay's progress goes into the store,
    // or the recording notes the progress the run starts from.
    void Started();
    // The options' limits, bot, replay and recording, for a run in a window (where a person may play)
    // or headless; the run ends after a frame where `stop` answers true.
    RunSettings Settings(bool inWindow, std::function<bool()> stop);
    // After the run: writes the recording, if one was asked for. False, having said why, when it
    // could not be written.
    bool Finish();

    bool IsReplay() const { return _replay.has_value(); }

private:
    const AppOptions& _app;
    std::optional<ReplayFile> _replay;
    std::optional<ReplayFile> _record;
    std::filesystem::path _freshDataDir;
};
