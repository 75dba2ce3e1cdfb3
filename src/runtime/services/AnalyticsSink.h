#pragma once

// Where the analytics client's events go: kept in memory for the host's lifetime (tests read
// them there) and, once a file is open, appended to it as JSON lines, each flushed as it is written
// so that a crash loses nothing already sent.

#include <filesystem>
#include <fstream>
#include <string_view>
#include <vector>

#include "runtime/core/RuntimeSystem.h"
#include "runtime/services/AnalyticsEvent.h"

class AnalyticsSink final : public RuntimeSystem {
public:
    static constexpr std::string_view FileName = "analytics.jsonl";

    // Appends to `file` from now on (its directory is made as needed). False, with an error
    // logged, when it cannot be opened; events are still kept in memory then.
    bool OpenFile(const std::filesystem::path& file);
    void CloseFile();
    bool IsFileOpen() const { return _file.is_open(); }
    const std::filesystem::path& FilePath() const { return _path; }

    void Send(AnalyticsEvent event);
    const std::vector<AnalyticsEvent>& Events() const { return _events; }
    void Clear() { _events.clear(); }

    bool Initialized() const { return _initialized; }
    void SetInitialized() { _initialized = true; }

private:
    std::vector<AnalyticsEvent> _events;
    std::ofstream _file;
    std::filesystem::path _path;
    bool _initialized = false;
    bool _writeFailed = false;  // reported once, not on every event
};
