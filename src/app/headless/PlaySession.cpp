/*
 * Prepares a run for replaying or recording and saves the recording afterwards. Prepare comes
 * before the host starts, as it settles the seed and data folder; Started needs the store and
 * fills in the progress; Settings then hands out pointers into this session, and Finish saves what
 * the run recorded. The options are held by reference and must outlive the session.
 */
#include "app/headless/PlaySession.h"

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "app/headless/GameDataVersion.h"
#include "platform/Store.h"
#include "runtime/core/Host.h"

namespace {

// A plain headless run without a goal plays this many frames.
constexpr int DefaultHeadlessFrames = 60;
// A window asked for a screenshot without a frame count takes it after this many frames.
constexpr int DefaultScreenshotFrames = 60;

// mkdtemp writes the chosen name over the X's, so the pattern has to be a string it can change. An
// empty path means no folder was made.
std::filesystem::path MakeFreshDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "belly-rumble-replay-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return {};
    return pattern;
}

}  // namespace

// Removes only the folder made for a replay, never one the user named. The error_code overload
// reports failure without throwing, which a destructor must not do.
PlaySession::~PlaySession() {
    std::error_code ignored;
    if (!_freshDataDir.empty()) std::filesystem::remove_all(_freshDataDir, ignored);
}

bool PlaySession::Prepare(HostOptions& options) {
    options.dataDirectory = _app.userData;
    options.seed = _app.seed;
    if (!_app.replay.empty()) {
        // Kept local until the checks pass, so a refused replay leaves _replay empty and IsReplay
        // false.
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
        // The recorded seed wins over one given in the options.
        options.seed = replay.seed;
        // Without a named folder the replay gets an empty one of its own, so progress stored by
        // earlier play can't change its course.
        if (_app.userData.empty()) {
            _freshDataDir = MakeFreshDir();
            options.dataDirectory = _freshDataDir;
        }
        _replay = std::move(replay);
    }
    if (!_app.record.empty()) {
        // Tested before play, so an unwritable path shows up now and not after a whole run.
        if (const std::string problem = ReplayFile::CheckWritable(_app.record); !problem.empty()) {
            std::fprintf(stderr, "belly-rumble: cannot write the recording %s (%s)\n", _app.record.c_str(),
                         problem.c_str());
            return false;
        }
        _record.emplace();
        // A seed is fixed here when none was given, since the recording has to name the one the
        // host uses.
        if (!options.seed) options.seed = std::random_device{}();
        _record->seed = *options.seed;
        _record->dataVersion = GameDataVersion(_app.gameData);
    }
    return true;
}

void PlaySession::Started() {
    if (_app.level >= 0) {
        const Store::Batch together;  // where --level starts is one save
        Store::SetInt("IsTutorialDone", _app.level > 0 ? 1 : 0);
        Store::SetInt("CurrentLevelLogicalIndex", _app.level);
    }
    // Written after the level option, so the replay's values win where both set a key. The
    // recording reads the store last and so notes the outcome of both.
    if (_replay) {
        const Store::Batch together;  // the progress a replay starts from is one save
        for (const auto& [key, value] : _replay->progress) Store::SetInt(key, value);
    }
    if (_record)
        // A replay starts from the progress its recording did.
        for (const ReplayProgressKey& key : ReplayFile::ProgressKeys)
            if (Store::HasKey(key.name)) _record->progress.emplace_back(key.name, Store::GetInt(key.name, 0));
}

RunSettings PlaySession::Settings(bool inWindow, std::function<bool()> stop) {
    RunSettings settings;
    settings.autoplay = _app.autoplay;
    settings.levels = _app.levels;
    settings.frames = _app.frames;
    settings.verbose = _app.verbose;
    settings.playerAtTheWindow = inWindow && !_app.autoplay;
    if (settings.frames < 0 && inWindow && !_app.screenshot.empty())
        settings.frames = DefaultScreenshotFrames;
    // The default applies only when nothing else would end or drive the run: no frame or level
    // limit, no bot, no replay.
    if (settings.frames < 0 && !inWindow && settings.levels < 0 && !settings.autoplay && !_replay)
        settings.frames = DefaultHeadlessFrames;
    // These point into the session's own members, so it must outlive the run.
    settings.replay = _replay ? &*_replay : nullptr;
    settings.record = _record ? &*_record : nullptr;
    settings.progress = settings.autoplay ? stderr : nullptr;
    settings.stop = std::move(stop);
    return settings;
}

bool PlaySession::Finish() {
    if (!_record) return true;
    std::string error;
    if (_record->Save(_app.record, error)) return true;
    std::fprintf(stderr, "belly-rumble: %s\n", error.c_str());
    return false;
}
