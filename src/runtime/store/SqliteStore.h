#pragma once

// The persistent store behind Store::, kept in one SQLite file (store.sqlite3) in the data
// directory. Every write (or batch of writes) is its own committed transaction, so what a Set
// returned true for survives a crash. The player's progress is never thrown away for a problem
// that is not the file's own: only a file SQLite finds corrupt (or not a database at all) is moved
// aside for a fresh one; any other file that cannot be used is left exactly as it is.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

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
    // renamed to store.sqlite3.corrupt-<time> and a fresh one is started. For writing, the store
    // must take a write at once and be nobody else's: a file that cannot be written (protected, on
    // a full disk, locked), is not a store of ours, or is in use by another running game is left
    // as it is, and Open answers false with the reason in Problem(). Read-only, any readable store
    // is read.
    bool Open(const std::filesystem::path& dir, Access access = Access::ReadWrite);
    // Tries once more to save what is still unsaved, then closes.
    void Close();
    bool IsOpen() const { return _connection != nullptr; }
    bool IsWritable() const;
    // Why the last Open failed ("the file is write-protected"), or empty.
    const std::string& Problem() const { return _problem; }

    // Creates dir when missing and checks that files can be made in it; the problem, or empty.
    static std::string PrepareDirectory(const std::filesystem::path& dir);
    const std::filesystem::path& FilePath() const { return _filePath; }

    // True once the value is committed (inside a batch: once it is queued). A failed commit is
    // logged and returns false; the value is kept, reads back, and is committed with the next
    // write that succeeds.
    bool SetInt(std::string_view key, int value);
    bool SetFloat(std::string_view key, float value);
    bool SetString(std::string_view key, std::string_view value);

    int GetInt(std::string_view key, int def) const;
    float GetFloat(std::string_view key, float def) const;
    std::string GetString(std::string_view key, std::string def) const;
    bool HasKey(std::string_view key) const;

    // Writes between the two are committed as one transaction when the outermost batch ends.
    void BeginBatch();
    bool EndBatch();  // false when the batch's commit failed (and was kept for the next write)

    // Commits that failed this run, and the reason of the last one: the app tells the player.
    int FailedCommits() const { return _failedCommits; }
    const std::string& LastWriteProblem() const { return _lastWriteProblem; }
    bool HasUnsavedWrites() const { return !_pending.empty(); }

    // $XDG_DATA_HOME/belly-rumble, else ~/.local/share/belly-rumble.
    static std::filesystem::path DefaultDirectory();

    // The store the Store:: functions use; nullptr uninstalls. The host keeps ownership.
    static void Install(SqliteStore* store);
    static SqliteStore* Current();

    static constexpr std::string_view FileName = "store.sqlite3";

    // A write not yet committed: float NaN is kept as such.
    struct PendingWrite {
        std::string key;
        std::variant<int, float, std::string> value;
    };

private:
    struct Connection;  // the SQLite handles, kept out of this header

    bool ReplaceCorruptFile(const std::string& problem);
    bool OpenReadOnly();
    bool RefuseWrite(std::string_view key) const;
    bool Queue(std::string_view key, std::variant<int, float, std::string> value);
    bool CommitPending();
    const PendingWrite* FindPending(std::string_view key) const;
    bool LockDirectory(const std::filesystem::path& dir);
    void UnlockDirectory();

    std::filesystem::path _filePath;
    Access _access = Access::ReadWrite;
    std::unique_ptr<Connection> _connection;
    std::string _problem;
    std::vector<PendingWrite> _pending;
    int _batchDepth = 0;
    int _failedCommits = 0;
    std::string _lastWriteProblem;
    std::string _lockedDirectory;  // the data directory this store holds for the game, or empty
};
