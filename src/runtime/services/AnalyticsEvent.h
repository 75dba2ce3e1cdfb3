#pragma once

// One event as the analytics client sent it.

#include <optional>
#include <string>
#include <vector>

#include "platform/Analytics.h"

struct AnalyticsEvent {
    enum class Kind { Initialize, StartPlay, Progression, Design };

    Kind kind = Kind::Design;
    double time = 0.0;                                        // game time when sent
    ProgressionStatus status = ProgressionStatus::Undefined;  // progression events
    std::vector<std::string> levels;                          // progression events: 1 or 3 names
    std::string id;                                           // design events
    std::optional<float> value;                               // design events with a value

    // One line of analytics.jsonl, without the newline, e.g.
    // {"time":3.5,"event":"progression","status":"fail","levels":["Level_7","Killed",""]}
    std::string ToJson() const;
};
