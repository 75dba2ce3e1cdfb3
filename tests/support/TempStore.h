#pragma once

// A real store in a temp directory, opened and installed as the one Store:: uses, for tests of
// code that persists values. Uninstalled and deleted at the end of the test.

#include <filesystem>

#include "runtime/store/SqliteStore.h"
#include "support/TempDir.h"

class TempStore {
public:
    TempStore();
    ~TempStore();
    TempStore(const TempStore&) = delete;
    TempStore& operator=(const TempStore&) = delete;

    SqliteStore& Sqlite() { return _store; }
    const std::filesystem::path& Directory() const { return _dir.Path(); }

    // Closes and opens the file again, as a new run of the game would.
    void Reopen();

private:
    TempDir _dir;
    SqliteStore _store;
    SqliteStore* _previous = nullptr;
};
