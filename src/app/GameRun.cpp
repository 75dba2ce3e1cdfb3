/*
 * Drives one run of the game frame by frame: each frame's input comes from a replay, the bot or an
 * outside caller of Feed, then the host advances and the level watch is asked whether a level was
 * decided. Ops gather in one pending frame that Frame records and clears, so whatever is fed
 * between two calls of Frame belongs to the later one. The count of frames run is also the index
 * of the next replay frame. RunHeadless repeats this until Finished answers true, while a window
 * calls Frame itself.
 */
#include "app/GameRun.h"

#include "app/bot/AutoplayBot.h"
#include "app/headless/LevelWatch.h"
#include "game/characters/PlayerCharacter.h"
#include "game/flow/LevelController.h"
#include "platform/Transform.h"
#include "runtime/core/Host.h"

namespace {
// Game seconds between two progress lines.
constexpr double ProgressInterval = 10.0;
}  // namespace

struct GameRun::Parts {
    LevelWatch watch;
    std::unique_ptr<AutoplayBot> bot;
    ReplayFrame fed;  // this frame's input, as recorded
};

GameRun::GameRun(Host& host, RunSettings settings)
    : _host(host), _settings(std::move(settings)), _parts(std::make_unique<Parts>()) {
    // A replay wins over autoplay: with both set no bot is made, and BotPlays answers false.
    if (_settings.autoplay && !_settings.replay)
        _parts->bot = std::make_unique<AutoplayBot>([this](const InputOp& op) { Feed(op); });
}

// Defined here, where Parts is complete, because the unique_ptr must see the whole type to delete
// it.
GameRun::~GameRun() = default;

bool GameRun::BotPlays() const {
    return _parts->bot != nullptr;
}

void GameRun::Feed(const InputOp& op) {
    op.Apply();
    _parts->fed.ops.push_back(op);
}

float GameRun::NextFrameTime() const {
    if (_settings.replay && _framesRun < _settings.replay->frames.size())
        return _settings.replay->frames[_framesRun].frameTime;
    return _settings.frameTime;
}

bool GameRun::Finished() const {
    if (_stuck || (_settings.stop && _settings.stop())) return true;
    // The count is compared before a frame is run, so a limit of 0 ends a headless run without
    // one.
    if (_settings.frames >= 0 && _framesRun >= static_cast<uint64_t>(_settings.frames)) return true;
    if (_settings.replay && _framesRun >= _settings.replay->frames.size()) return true;
    if (!_settings.replay && _settings.levels >= 0 && static_cast<int>(_results.size()) >= _settings.levels)
        // Once the next level is under way (or after a while) the progress the last one earned is stored.
        return _parts->watch.IsPlaying() || _host.Now() - _lastDecisionAt >= RunSettings::Aftermath;
    return false;
}

void GameRun::Frame(float frameTime) {
    if (_settings.replay && _framesRun < _settings.replay->frames.size()) {
        const ReplayFrame& frame = _settings.replay->frames[_framesRun];
        // The recorded length replaces the caller's, so a replay advances by its own steps in a
        // window too.
        frameTime = frame.frameTime;
        for (const InputOp& op : frame.ops) Feed(op);
    } else if (_parts->bot) {
        _parts->bot->BeforeFrame(frameTime);
    }
    _parts->fed.frameTime = frameTime;
    // Recorded after all input is in and before the ops are cleared; without the clear, this
    // frame's ops would be recorded again with the next.
    if (_settings.record) _settings.record->frames.push_back(_parts->fed);
    _parts->fed.ops.clear();
    _host.Frame(frameTime);
    ++_framesRun;
    if (const std::optional<LevelResult> decided = _parts->watch.AfterFrame(_host.Now())) {
        _results.push_back(*decided);
        _lastDecisionAt = _host.Now();
        if (_settings.out) {
            std::fprintf(_settings.out, "%s\n", decided->ToLine().c_str());
            std::fflush(_settings.out);
        }
    }
    // Only a run with a level limit can get stuck. The time counts from the last decision, or from
    // 0 before the first: a decision at 40 s allows play up to 340 s.
    if (_settings.levels >= 0 && !_settings.playerAtTheWindow &&
        _host.Now() - _lastDecisionAt > RunSettings::LongestLevel) {
        std::fprintf(stderr, "belly-rumble: no level was decided in %.0f s of play (%s)\n",
                     static_cast<double>(RunSettings::LongestLevel),
                     LevelName(_parts->watch.CurrentLevel()).c_str());
        _stuck = true;
    }
    ReportProgress();
}

// Only while a level is played: a line about a level already reported as decided reads as out of
// order, and one about a level past those asked for (--levels) comes after the last result.
void GameRun::ReportProgress() {
    if (!_settings.progress || !_parts->watch.IsPlaying() || _host.Now() - _lastProgressAt < ProgressInterval)
        return;
    if (_settings.levels >= 0 && static_cast<int>(_results.size()) >= _settings.levels) return;
    _lastProgressAt = _host.Now();
    const PlayerCharacter* player = PlayerCharacter::Instance();
    const LevelController* level = LevelController::Instance();
    // The index counts from 0 and the rank from 1, so index 0 is passed as 1; without a level 0 is
    // passed.
    std::fprintf(_settings.progress, "  ... %s, %.0f s in, fat %.1f kg, %s\n",
                 LevelName(_parts->watch.CurrentLevel()).c_str(),
                 static_cast<double>(_parts->watch.SecondsInLevel(_host.Now())),
                 player ? static_cast<double>(player->CurrentFatAmount()) : 0.0,
                 RankText(level ? level->GetPlayerIndexInCharsList() + 1 : 0).c_str());
    std::fflush(_settings.progress);
}

void GameRun::Report() const {
    // Open-ended play, with no level limit, bot or replay, gets no totals.
    if (!_settings.out || (_settings.levels < 0 && !_settings.autoplay && !_settings.replay)) return;
    std::fprintf(_settings.out, "%s\n", TotalsLine(_results).c_str());
    // Where the run left the player: two runs fed alike end alike, also in mid-level.
    if (const PlayerCharacter* player = PlayerCharacter::Instance(); player && _settings.verbose) {
        const Vec3 at = player->GetTransform().Position();
        std::fprintf(_settings.out, "end: player at (%.4f, %.4f), fat %.3f kg\n", static_cast<double>(at.x),
                     static_cast<double>(at.z), static_cast<double>(player->CurrentFatAmount()));
    }
    std::fflush(_settings.out);
}

bool GameRun::RunHeadless() {
    while (!Finished()) Frame(NextFrameTime());
    Report();
    return !_stuck;
}
