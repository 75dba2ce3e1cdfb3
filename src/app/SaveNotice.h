#pragma once
#include <optional>
#include <string>
#include <string_view>

class SqliteStore;

// Tells the player on screen, once a run, that progress could not be saved. The store keeps the
// values, logs every failed save and tries again at the next write, so one notice is enough.
class SaveNotice {
public:
    static constexpr double ShownFor = 8.0;  // seconds of play

    // The text to show now (empty for none), from the store's failed saves so far.
    std::string_view Text(const SqliteStore* store, double now);

private:
    std::optional<double> _shownSince;
    std::string _text;
};
