#pragma once

// The persistent store behind Store::, kept in one SQLite file (store.sqlite3) in the data
// directory. Every write is its own committed transaction, so what a Set returned true for survives
// a crash. A file that is not a usable store is moved aside and play starts from defaults.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

class SqliteStore {
public:
    SqliteStore();
    ~SqliteStore();  // closes, and stops being the installed store
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    // Opens dir/store.sqlite3, creating the directory and the file as needed. An unusable file is
    // renamed to store.sqlite3.corrupt-<time> and a fresh one is started. False (with an error
    // logged) only when no store could be opened; then reads give defaults and writes fail.
    bool Open(const std::filesystem::path& dir);
    void Close();
    bool IsOpen() const { return _connection != nullptr; }
    const std::filesystem::path& FilePath() const { return _filePath; }

    // True once the value is committed; a failure is logged and returns false.
    bool SetInt(std::string_view key, int value);
    bool SetFloat(std::string_view key, float value);
    bool SetString(std::string_view key, std::string_view value);

    int GetInt(std::string_view key, int def) const;
    float GetFloat(std::string_view key, float def) const;
    std::string GetString(std::string_view key, std::string def) const;
    bool HasKey(std::string_view key) const;

    // $XDG_DATA_HOME/belly-rumble, else ~/.local/share/belly-rumble.
    static std::filesystem::path DefaultDirectory();

    // The store the Store:: functions use; nullptr uninstalls. The host keeps ownership.
    static void Install(SqliteStore* store);
    static SqliteStore* Current();

    static constexpr std::string_view kFileName = "store.sqlite3";

private:
    struct Connection;  // the SQLite handles, kept out of this header

    bool ReplaceUnusableFile(const std::string& problem);

    std::filesystem::path _filePath;
    std::unique_ptr<Connection> _connection;
};
