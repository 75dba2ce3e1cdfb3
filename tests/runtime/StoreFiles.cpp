/*
 * Gives the store tests a way to prepare and inspect a store's files without going through the
 * store itself. RawDb runs SQL over its own SQLite connection, and the free functions read,
 * replace and list files as plain bytes and names. SQL errors are reported as test failures here,
 * so callers need not check for them.
 */
#include "StoreFiles.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

// A missing file is created, so tests can build a database from nothing. ADD_FAILURE is used
// because the fatal ASSERT macros cannot be used in a constructor.
RawDb::RawDb(const fs::path& file) {
    if (sqlite3_open_v2(file.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
        ADD_FAILURE() << "cannot open " << file << ": " << sqlite3_errmsg(_db);
}

RawDb::~RawDb() {
    sqlite3_close(_db);
}

void RawDb::Exec(const std::string& sql) {
    char* error = nullptr;
    if (sqlite3_exec(_db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK)
        ADD_FAILURE() << sql << ": " << error;
    // SQLite allocates the message, so SQLite must free it; after a success the pointer is null
    // and freeing it does nothing.
    sqlite3_free(error);
}

std::vector<std::string> RawDb::Column(const std::string& sql) {
    std::vector<std::string> rows;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(_db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << sql << ": " << sqlite3_errmsg(_db);
        return rows;
    }
    while (sqlite3_step(statement) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        // Copied with its byte length, so text with a zero byte inside stays whole, and copied now
        // because the next step invalidates the pointer.
        rows.emplace_back(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, 0)));
    }
    sqlite3_finalize(statement);
    return rows;
}

std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::vector<fs::path> AsideFiles(const fs::path& dir) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        // SQLite's side files share the store's name plus a suffix; skipping them makes one moved
        // store count as one.
        if (name.starts_with("store.sqlite3.corrupt-") && !name.ends_with("-wal") && !name.ends_with("-shm"))
            found.push_back(entry.path());
    }
    return found;
}
