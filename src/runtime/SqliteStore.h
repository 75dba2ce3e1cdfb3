#pragma once

// The persistent store behind Store::, kept in one SQLite file (store.sqlite3) in the data
// directory. Every write is its own committed transaction, so what a Set returned true for survives
// a crash. The player's progress is never thrown away for a problem that is not the file's own:
// only a file SQLite finds corrupt (or not a database at all) is moved aside for a fresh one; a
// file that cannot be written is read only, and one that cannot be read is left where it is.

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

    enum class Access {
        ReadWrite,  // the game's own: create what is missing, save every write
        ReadOnly,   // playing without saving: read what is there, change nothing, refuse writes quietly
    };

    // Opens dir/store.sqlite3, creating the directory and the file as needed. A corrupt file is
    // renamed to store.sqlite3.corrupt-<time> and a fresh one is started. A file that can be read
    // but not written is opened read-only (reads work, writes fail with a logged error). False
    // (with an error logged) when no store could be opened; then reads give defaults and writes fail.
    bool Open(const std::filesystem::path& dir, Access access = Access::ReadWrite);
    void Close();
    bool IsOpen() const { return _connection != nullptr; }
    bool IsWritable() const;

    // Creates dir when missing and checks that files can be made in it; the problem, or empty.
    static std::string PrepareDirectory(const std::filesystem::path& dir);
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

    bool ReplaceCorruptFile(const std::string& problem);
    bool OpenReadOnly(const std::string& whyNotWritable);
    bool RefuseWrite(std::string_view key) const;

    std::filesystem::path _filePath;
    Access _access = Access::ReadWrite;
    std::unique_ptr<Connection> _connection;
};
