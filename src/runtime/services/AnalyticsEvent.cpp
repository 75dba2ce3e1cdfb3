/*
 * Builds an event's JSON line by hand, adding only the fields that belong to its kind.
 */
#include "runtime/services/AnalyticsEvent.h"

#include "runtime/services/JsonText.h"

std::string AnalyticsEvent::ToJson() const {
    std::string line = "{\"time\":";
    JsonText::AppendNumber(line, time);
    line += ",\"event\":\"";
    // Needs no escaping: the names come from the fixed EnumNames table, all lowercase letters and
    // underscores.
    line += EnumName(kind);
    line += '"';
    if (kind == Kind::Progression) {
        line += ",\"status\":\"";
        line += EnumName(status);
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
        // Tests for presence, not for zero, so a value of 0 is still written.
        if (value) {
            line += ",\"value\":";
            JsonText::AppendNumber(line, *value);
        }
    }
    line += '}';
    return line;
}
