#pragma once

// What store tests use to look at a store's file from outside the store under test.

#include <sqlite3.h>

#include <filesystem>
#include <string>
#include <vector>

// A second, independent connection to the file, to see what really reached it.
class RawDb {
public:
    explicit RawDb(const std::filesystem::path& file);
    ~RawDb();
    RawDb(const RawDb&) = delete;
    RawDb& operator=(const RawDb&) = delete;

    void Exec(const std::string& sql);
    // The first column of every row, as text.
    std::vector<std::string> Column(const std::string& sql);

private:
    sqlite3* _db = nullptr;
};

std::string ReadBytes(const std::filesystem::path& file);
void WriteBytes(const std::filesystem::path& file, const std::string& bytes);
// The store files moved aside in `dir` (not their journals).
std::vector<std::filesystem::path> AsideFiles(const std::filesystem::path& dir);
