/*
 * Writes each event to the open file, if there is one, then stores it in memory whether or not the
 * write worked.
 */
#include "runtime/services/AnalyticsSink.h"

#include <system_error>

#include "platform/Log.h"

REGISTER_RUNTIME_SYSTEM(AnalyticsSink, 900);

bool AnalyticsSink::OpenFile(const std::filesystem::path& file) {
    CloseFile();
    std::error_code error;
    // A failure here is not reported by itself; the open below then fails and logs it.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), error);
    _file.open(file, std::ios::out | std::ios::app | std::ios::binary);
    if (!_file.is_open()) {
        Log::Error("analytics: cannot open '" + file.string() +
                   "' for writing; events are kept in memory only");
        return false;
    }
    _path = file;
    _writeFailed = false;
    return true;
}

void AnalyticsSink::CloseFile() {
    if (_file.is_open()) _file.close();
    // Drops error flags left by a failed write or open, so they don't carry over to the next file.
    _file.clear();
    _path.clear();
}

void AnalyticsSink::Send(AnalyticsEvent event) {
    if (_file.is_open()) {
        _file << event.ToJson() << '\n';
        _file.flush();
        if (!_file && !_writeFailed) {
            _writeFailed = true;
            Log::Error("analytics: writing to '" + _path.string() + "' failed");
        }
    }
    // Comes last because the move empties the event that ToJson reads above.
    _events.push_back(std::move(event));
}
