#pragma once

// One event as the analytics client sent it.

#include <optional>
#include <string>
#include <vector>

#include "platform/Analytics.h"
#include "platform/EnumNames.h"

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

// The names analytics.jsonl writes.
template <>
struct EnumNames<AnalyticsEvent::Kind> {
    using K = AnalyticsEvent::Kind;
    static constexpr std::pair<K, const char*> values[] = {{K::Initialize, "initialize"},
                                                           {K::StartPlay, "start_play"},
                                                           {K::Progression, "progression"},
                                                           {K::Design, "design"}};
};

template <>
struct EnumNames<ProgressionStatus> {
    using S = ProgressionStatus;
    static constexpr std::pair<S, const char*> values[] = {
        {S::Undefined, "undefined"}, {S::Start, "start"}, {S::Complete, "complete"}, {S::Fail, "fail"}};
};
