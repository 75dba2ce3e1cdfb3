/*
 * Drives the host frame by frame until a limit is met, feeding each frame from a replay or the
 * bot. Input goes in before the host's frame and the level watch is asked after it, so a decision
 * is noted in the frame that brought it. What was fed gathers in one ReplayFrame, which is also
 * what a recording stores.
 */
#include "app/headless/HeadlessRun.h"

#include "app/bot/AutoplayBot.h"
#include "app/headless/LevelWatch.h"
#include "game/characters/PlayerCharacter.h"
#include "game/flow/LevelController.h"
#include "platform/Transform.h"
#include "runtime/Host.h"

namespace {
// Game seconds between two progress lines.
constexpr double ProgressInterval = 10.0;
}  // namespace

struct HeadlessRun::Parts {
    LevelWatch watch;
    std::unique_ptr<AutoplayBot> bot;
    ReplayFrame fed;  // this frame's input, as recorded
};

HeadlessRun::HeadlessRun(Host& host, HeadlessSettings settings)
    : _host(host), _settings(settings), _parts(std::make_unique<Parts>()) {
    // A replay takes precedence over the bot. The sink keeps `this`, which stays valid because the
    // unique_ptr member and the declared destructor leave the class neither copyable nor movable.
    if (_settings.autoplay && !_settings.replay)
        _parts->bot = std::make_unique<AutoplayBot>([this](const InputOp& op) {
            op.Apply();
            _parts->fed.ops.push_back(op);
        });
}

// Defined here, where Parts is complete, since the unique_ptr must be able to delete it.
HeadlessRun::~HeadlessRun() = default;

// Asked before each frame, so a limit of 0 frames runs none.
bool HeadlessRun::Finished() const {
    if (_stuck || (_settings.stop && _settings.stop())) return true;
    if (_settings.frames >= 0 && _framesRun >= static_cast<uint64_t>(_settings.frames)) return true;
    if (_settings.replay && _framesRun >= _settings.replay->frames.size()) return true;
    if (!_settings.replay && _settings.levels >= 0 && static_cast<int>(_results.size()) >= _settings.levels)
        // Once the next level is under way (or after a while) the progress the last one earned is stored.
        return _parts->watch.IsPlaying() || _host.Now() - _lastDecisionAt >= HeadlessSettings::Aftermath;
    return false;
}

void HeadlessRun::OneFrame(FILE* out) {
    // Must come before the bot's turn, because its sink appends to this list.
    _parts->fed.ops.clear();
    float frameTime = _settings.frameTime;
    if (_settings.replay) {
        // In range because Finished ends the run once _framesRun reaches the replay's frame count.
        const ReplayFrame& frame = _settings.replay->frames[_framesRun];
        frameTime = frame.frameTime;
        for (const InputOp& op : frame.ops) op.Apply();
        _parts->fed.ops = frame.ops;
    } else if (_parts->bot) {
        _parts->bot->BeforeFrame(frameTime);
    }
    _parts->fed.frameTime = frameTime;
    if (_settings.record) _settings.record->frames.push_back(_parts->fed);
    _host.Frame(frameTime);
    ++_framesRun;
    // The watch hands out each decision once, so a level is neither counted nor printed twice.
    if (const std::optional<LevelResult> decided = _parts->watch.AfterFrame(_host.Now())) {
        _results.push_back(*decided);
        _lastDecisionAt = _host.Now();
        std::fprintf(out, "%s\n", decided->ToLine().c_str());
        std::fflush(out);
    }
    // The clock restarts at each decision, and for the first level it counts from 0. Without a
    // level limit a run is never called stuck.
    if (_settings.levels >= 0 && _host.Now() - _lastDecisionAt > HeadlessSettings::LongestLevel) {
        std::fprintf(stderr, "belly-rumble: no level was decided in %.0f s of play (level %d)\n",
                     static_cast<double>(HeadlessSettings::LongestLevel), _parts->watch.CurrentLevel());
        _stuck = true;
    }
    ReportProgress();
}

void HeadlessRun::ReportProgress() {
    if (!_settings.progress || _host.Now() - _lastProgressAt < ProgressInterval) return;
    _lastProgressAt = _host.Now();
    const PlayerCharacter* player = PlayerCharacter::Instance();
    const LevelController* level = LevelController::Instance();
    // The list index starts at 0, so 1 is added for the rank; rank 0 here means there is no level
    // controller.
    std::fprintf(_settings.progress, "  ... level %d, %.0f s in, fat %.1f kg, rank %d\n",
                 _parts->watch.CurrentLevel(), static_cast<double>(_parts->watch.SecondsInLevel(_host.Now())),
                 player ? static_cast<double>(player->CurrentFatAmount()) : 0.0,
                 level ? level->GetPlayerIndexInCharsList() + 1 : 0);
    std::fflush(_settings.progress);
}

bool HeadlessRun::Run(FILE* out) {
    while (!Finished()) OneFrame(out);
    if (_settings.levels >= 0 || _settings.autoplay || _settings.replay) {
        std::fprintf(out, "%s\n", TotalsLine(_results).c_str());
        // Where the run left the player: two runs fed alike end alike, also in mid-level.
        if (const PlayerCharacter* player = PlayerCharacter::Instance()) {
            const Vec3 at = player->GetTransform().Position();
            std::fprintf(out, "end: player at (%.4f, %.4f), fat %.3f kg\n", static_cast<double>(at.x),
                         static_cast<double>(at.z), static_cast<double>(player->CurrentFatAmount()));
        }
    }
    // Ending on a frame limit, the replay's end or `stop` still counts as success, even with fewer
    // levels decided than asked for.
    return !_stuck;
}
