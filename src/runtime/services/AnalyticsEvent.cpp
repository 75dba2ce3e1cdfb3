#include "runtime/services/AnalyticsEvent.h"

#include "runtime/services/JsonText.h"

namespace {
const char* KindName(AnalyticsEvent::Kind kind) {
    switch (kind) {
        case AnalyticsEvent::Kind::Initialize:
            return "initialize";
        case AnalyticsEvent::Kind::StartPlay:
            return "start_play";
        case AnalyticsEvent::Kind::Progression:
            return "progression";
        case AnalyticsEvent::Kind::Design:
            return "design";
    }
    return "unknown";
}

const char* StatusName(ProgressionStatus status) {
    switch (status) {
        case ProgressionStatus::Start:
            return "start";
        case ProgressionStatus::Complete:
            return "complete";
        case ProgressionStatus::Fail:
            return "fail";
        case ProgressionStatus::Undefined:
            break;
    }
    return "undefined";
}
}  // namespace

std::string AnalyticsEvent::ToJson() const {
    std::string line = "{\"time\":";
    JsonText::AppendNumber(line, time);
    line += ",\"event\":\"";
    line += KindName(kind);
    line += '"';
    if (kind == Kind::Progression) {
        line += ",\"status\":\"";
        line += StatusName(status);
        line += "\",\"levels\":[";
        for (size_t i = 0; i < levels.size(); ++i) {
            if (i > 0) line += ',';
            JsonText::AppendQuoted(line, levels[i]);
        }
        line += ']';
    }
    if (kind == Kind::Design) {
        line += ",\"id\":";
        JsonText::AppendQuoted(line, id);
        if (value) {
            line += ",\"value\":";
            JsonText::AppendNumber(line, *value);
        }
    }
    line += '}';
    return line;
}
