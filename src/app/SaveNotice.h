#pragma once
#include <optional>
#include <string>

class SqliteStore;

// What the window tells the player, once a run, when progress could not be saved. The store keeps
// the values, logs every failed save and tries again at the next write, so one notice is enough.
class SaveNotice {
public:
    // The notice to give now: after the store's first failed save, and never again this run.
    std::optional<std::string> Take(const SqliteStore* store);

private:
    bool _told = false;
};
