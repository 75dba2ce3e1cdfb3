#include "app/headless/PlaySession.h"

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "app/headless/GameDataVersion.h"
#include "app/headless/HeadlessRun.h"
#include "platform/Store.h"
#include "runtime/Host.h"

namespace {

// The four values the game keeps between runs; a replay starts from the ones its recording did.
constexpr const char* ProgressKeys[] = {"IsTutorialDone", "CurrentLevelLogicalIndex", "CurHatIndex",
                                        "NextHatProgressPercent"};
// A plain headless run without a goal plays this many frames.
constexpr int DefaultHeadlessFrames = 60;

std::filesystem::path MakeFreshDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "belly-rumble-replay-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return {};
    return pattern;
}

}  // namespace

PlaySession::~PlaySession() {
    std::error_code ignored;
    if (!_freshDataDir.empty()) std::filesystem::remove_all(_freshDataDir, ignored);
}

bool PlaySession::Prepare(HostOptions& options) {
    options.dataDirectory = _app.userData;
    options.seed = _app.seed;
    if (!_app.replay.empty()) {
        ReplayFile replay;
        std::string error;
        if (!ReplayFile::Load(_app.replay, replay, error)) {
            std::fprintf(stderr, "belly-rumble: %s\n", error.c_str());
            return false;
        }
        const std::string version = GameDataVersion(_app.gameData);
        if (replay.dataVersion != version) {
            std::fprintf(stderr,
                         "belly-rumble: %s was recorded with game data version %s, but this game data is "
                         "version %s; it would not play the same, so it is not played\n",
                         _app.replay.c_str(), replay.dataVersion.c_str(), version.c_str());
            return false;
        }
        options.seed = replay.seed;
        if (_app.userData.empty()) {
            _freshDataDir = MakeFreshDir();
            options.dataDirectory = _freshDataDir;
        }
        _replay = std::move(replay);
    }
    if (!_app.record.empty()) {
        _record.emplace();
        if (!options.seed) options.seed = std::random_device{}();
        _record->seed = *options.seed;
        _record->dataVersion = GameDataVersion(_app.gameData);
    }
    return true;
}

void PlaySession::Started() {
    if (_replay)
        for (const auto& [key, value] : _replay->progress) Store::SetInt(key, value);
    if (_record)
        for (const char* key : ProgressKeys)
            if (Store::HasKey(key)) _record->progress.emplace_back(key, Store::GetInt(key, 0));
}

bool PlaySession::RunHeadless(Host& host, const std::function<bool()>& stop) {
    HeadlessSettings settings;
    settings.autoplay = _app.autoplay;
    settings.levels = _app.levels;
    settings.frames = _app.frames;
    if (settings.frames < 0 && settings.levels < 0 && !settings.autoplay && !_replay)
        settings.frames = DefaultHeadlessFrames;
    settings.replay = _replay ? &*_replay : nullptr;
    settings.record = _record ? &*_record : nullptr;
    settings.progress = settings.autoplay ? stderr : nullptr;
    settings.stop = stop;
    HeadlessRun run(host, settings);
    const bool ok = run.Run(stdout);
    if (stop && stop()) return false;
    std::printf("belly-rumble: ran %llu frames headless\n", static_cast<unsigned long long>(run.FramesRun()));
    if (_record) {
        std::string error;
        if (!_record->Save(_app.record, error)) {
            std::fprintf(stderr, "belly-rumble: %s\n", error.c_str());
            return false;
        }
    }
    return ok;
}
