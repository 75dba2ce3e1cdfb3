#pragma once

// Log lines go to stderr unless a LogCapture is alive; then they are kept in it instead, so a test
// can check what was reported without the noise reaching the console.

#include <string>
#include <string_view>
#include <vector>

#include "platform/EnumNames.h"

enum class LogLevel { Error, Warning, Info };

// As a line on stderr starts: "error: ...".
template <>
struct EnumNames<LogLevel> {
    static constexpr std::pair<LogLevel, const char*> values[] = {
        {LogLevel::Error, "error"}, {LogLevel::Warning, "warning"}, {LogLevel::Info, "info"}};
};

struct LogEntry {
    LogLevel level = LogLevel::Info;
    std::string message;
};

class LogCapture {
public:
    LogCapture();
    ~LogCapture();  // hands the log back to whatever took it before
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogEntry>& Entries() const { return _entries; }
    std::vector<std::string> Errors() const;
    bool Contains(LogLevel level, std::string_view substring) const;
    void Clear() { _entries.clear(); }

    // Called by the Log functions: the innermost live capture, or stderr when there is none.
    static void Write(LogLevel level, std::string_view msg);

private:
    std::vector<LogEntry> _entries;
    LogCapture* _previous = nullptr;
};
