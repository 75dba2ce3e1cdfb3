#include "app/headless/LevelWatch.h"

#include "game/characters/PlayerCharacter.h"
#include "game/flow/LevelController.h"
#include "platform/Store.h"
#include "platform/Time.h"

namespace {

// The logical level as the game keeps it: the stored index moves on only when the next level is
// asked for, so at a decision it still names the level just played.
int CurrentLogicalLevel() {
    return Store::GetInt("CurrentLevelLogicalIndex", 0);
}

}  // namespace

void LevelWatch::Follow(LevelController* controller, double now) {
    _controller = controller;
    _startedAt = now;
    _started = false;
    _level = CurrentLogicalLevel();
    _decided.reset();
    _reported = false;
    controller->Event_LevelFinish.Subscribe([this](bool isSuccess) { OnLevelFinish(isSuccess); }, controller);
}

void LevelWatch::OnLevelFinish(bool isSuccess) {
    LevelResult result;
    result.level = _level;
    result.won = isSuccess;
    if (LevelController* controller = _controller.Get())
        result.rank = controller->GetPlayerIndexInCharsList() + 1;
    if (PlayerCharacter* player = PlayerCharacter::Instance()) result.fat = player->CurrentFatAmount();
    result.seconds = SecondsInLevel(Time::TimeSinceStart());
    _decided = result;
}

std::optional<LevelResult> LevelWatch::AfterFrame(double now) {
    LevelController* controller = LevelController::Instance();
    if (controller && controller != _controller.Get()) Follow(controller, now);
    if (!_decided || _reported) return std::nullopt;
    _reported = true;
    return _decided;
}

bool LevelWatch::IsPlaying() const {
    return _controller.Get() && !_decided;
}

float LevelWatch::SecondsInLevel(double now) const {
    return static_cast<float>(now - _startedAt);
}
