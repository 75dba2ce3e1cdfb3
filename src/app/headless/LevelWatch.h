#pragma once
#include <optional>

#include "app/headless/LevelResult.h"
#include "platform/Ref.h"

class LevelController;

// Follows the level being played, from the outside: notices each new level, and how it ended the
// moment it is decided.
class LevelWatch {
public:
    LevelWatch() = default;
    LevelWatch(const LevelWatch&) = delete;
    LevelWatch& operator=(const LevelWatch&) = delete;

    // After every frame, with the game clock: the level decided in that frame, if any.
    std::optional<LevelResult> AfterFrame(double now);
    // A level is being played (its controller exists and has not been decided).
    bool IsPlaying() const;
    // Game seconds since the current level began, and its logical number.
    float SecondsInLevel(double now) const;
    int CurrentLevel() const { return _level; }

private:
    void Follow(LevelController* controller, double now);
    void OnLevelFinish(bool isSuccess);

    Ref<LevelController> _controller;
    double _startedAt = 0.0;
    bool _started = false;
    int _level = 0;
    std::optional<LevelResult> _decided;
    bool _reported = false;
};
