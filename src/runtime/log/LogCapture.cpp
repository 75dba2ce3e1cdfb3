/*
 * Sends each log line to the innermost live capture, or to stderr when there is none. Live
 * captures form a chain through _previous with currentCapture at its head: the constructor puts a
 * capture in front and the destructor takes it out, wherever in the chain it stands.
 */
#include "runtime/log/LogCapture.h"

#include <algorithm>
#include <iostream>
#include <mutex>

#include "platform/Log.h"

namespace {
// Guards the sink and the entries: loading threads may log while the frame thread does.
std::mutex& SinkMutex() {
    // Built on first use, so a line logged during static initialization finds a working mutex.
    static std::mutex mutex;
    return mutex;
}

LogCapture* currentCapture = nullptr;
}  // namespace

LogCapture::LogCapture() {
    const std::lock_guard lock(SinkMutex());
    _previous = currentCapture;
    currentCapture = this;
}

LogCapture::~LogCapture() {
    const std::lock_guard lock(SinkMutex());
    if (currentCapture == this) {
        currentCapture = _previous;
        return;
    }
    // Captures ending out of order: unlink this one so nobody hands the log back to it.
    for (LogCapture* capture = currentCapture; capture; capture = capture->_previous) {
        // With A, B and C begun in that order and B ending first, C's _previous becomes A, so the
        // log goes back to A when C ends.
        if (capture->_previous == this) {
            capture->_previous = _previous;
            return;
        }
    }
}

std::vector<std::string> LogCapture::Errors() const {
    std::vector<std::string> errors;
    for (const LogEntry& entry : _entries)
        if (entry.level == LogLevel::Error) errors.push_back(entry.message);
    return errors;
}

// An empty substring matches every message of that level.
bool LogCapture::Contains(LogLevel level, std::string_view substring) const {
    return std::any_of(_entries.begin(), _entries.end(), [&](const LogEntry& entry) {
        return entry.level == level && entry.message.find(substring) != std::string::npos;
    });
}

void LogCapture::Write(LogLevel level, std::string_view msg) {
    const std::lock_guard lock(SinkMutex());
    if (currentCapture) {
        currentCapture->_entries.push_back({level, std::string(msg)});
        return;
    }
    std::cerr << EnumName(level) << ": " << msg << '\n' << std::flush;
}

namespace Log {
void Error(std::string_view msg) {
    LogCapture::Write(LogLevel::Error, msg);
}
void Warning(std::string_view msg) {
    LogCapture::Write(LogLevel::Warning, msg);
}
void Info(std::string_view msg) {
    LogCapture::Write(LogLevel::Info, msg);
}
}  // namespace Log
