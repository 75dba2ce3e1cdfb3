#include "runtime/store/SqliteStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>
#include <map>
#include <optional>
#include <system_error>

#include "platform/Log.h"
#include "platform/Store.h"

namespace fs = std::filesystem;

namespace {
constexpr std::string_view KindInt = "int";
constexpr std::string_view KindFloat = "float";
constexpr std::string_view KindString = "string";

// Long enough to ride out another process's single write, short enough not to stall a frame.
constexpr int BusyTimeoutMs = 200;

// A strict table with an untyped value column keeps every value exactly as it was bound
// (no text-to-number conversions); the kind says how it was written.
constexpr const char* CreateTable =
    "CREATE TABLE IF NOT EXISTS entries ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " kind TEXT NOT NULL CHECK (kind IN ('int', 'float', 'string')),"
    " value ANY"
    ") STRICT";
constexpr const char* UpsertSql =
    "INSERT INTO entries (key, kind, value) VALUES (?1, ?2, ?3)"
    " ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, value = excluded.value";
constexpr const char* LookupSql = "SELECT value FROM entries WHERE key = ?1 AND kind = ?2";
constexpr const char* ExistsSql = "SELECT 1 FROM entries WHERE key = ?1";

SqliteStore* installedStore = nullptr;

std::string Quoted(std::string_view key) {
    return "'" + std::string(key) + "'";
}

// An empty view may carry a null pointer, which SQLite would bind as NULL rather than "".
int BindText(sqlite3_stmt* statement, int index, std::string_view text) {
    return sqlite3_bind_text64(statement, index, text.empty() ? "" : text.data(), text.size(), SQLITE_STATIC,
                               SQLITE_UTF8);
}

// Puts a shared statement back for its next use, whichever way the use ended.
class StatementUse {
public:
    explicit StatementUse(sqlite3_stmt* statement) : _statement(statement) {}
    ~StatementUse() {
        sqlite3_reset(_statement);
        sqlite3_clear_bindings(_statement);
    }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;

private:
    sqlite3_stmt* _statement;
};

// Damage in the file itself, as SQLite reports it: the one reason to move a file aside. Anything
// else (permissions, locks, a full disk, a read-only file system) says nothing bad about the
// progress inside, so such a file stays where it is.
bool IsCorrupt(int code) {
    return (code & 0xff) == SQLITE_CORRUPT || (code & 0xff) == SQLITE_NOTADB;
}

bool IsWriteRefusal(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_READONLY || primary == SQLITE_CANTOPEN || primary == SQLITE_IOERR ||
           primary == SQLITE_FULL;
}

// "file:/path?immutable=1", with every byte of the path that a URI could misread escaped.
std::string ImmutableUri(const fs::path& file) {
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::string uri = "file:";
    for (const unsigned char c : file.string()) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += Hex[c >> 4];
            uri += Hex[c & 0xf];
        }
    }
    return uri + "?immutable=1";
}

std::string TimeStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32] = {};
    std::strftime(text, sizeof(text), "%Y%m%d-%H%M%S", &utc);
    return text;
}

// store.sqlite3.corrupt-<time>, with a counter when that name is taken already.
fs::path AsideName(const fs::path& file) {
    const std::string base = file.string() + ".corrupt-" + TimeStamp();
    fs::path candidate = base;
    for (int n = 2; fs::exists(candidate); ++n) candidate = base + "-" + std::to_string(n);
    return candidate;
}
}  // namespace

struct SqliteStore::Connection {
    sqlite3* db = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* lookup = nullptr;
    sqlite3_stmt* exists = nullptr;
    bool readOnly = false;

    Connection() = default;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() {
        sqlite3_finalize(upsert);
        sqlite3_finalize(lookup);
        sqlite3_finalize(exists);
        sqlite3_close(db);
    }

    struct Problem {
        int code = SQLITE_OK;
        std::string text;
        int systemError = 0;   // the errno behind an I/O failure, when SQLite knows it
        bool foreign = false;  // a database, but not a store of ours
    };

    // Opens the file as the store, after proving that an existing one is a healthy store of ours.
    // Null when it cannot be written, with the reason in `problem`.
    static std::unique_ptr<Connection> OpenForWriting(const fs::path& file, Problem& problem) {
        if (fs::exists(file) && !Reader(file, problem)) return nullptr;
        std::unique_ptr<Connection> connection =
            Connect(file.string(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, problem);
        if (!connection) return nullptr;
        // SQLite quietly opens a write-protected file read-only.
        if (sqlite3_db_readonly(connection->db, "main") == 1) {
            problem = {SQLITE_READONLY, "the file is write-protected"};
            return nullptr;
        }
        const bool ready = connection->UseWriteAheadLog(file, problem) &&
                           connection->Exec("PRAGMA synchronous = FULL", problem) &&
                           connection->Exec(CreateTable, problem) && connection->PrepareStatements(problem) &&
                           connection->ProveWritable(problem);
        return ready ? std::move(connection) : nullptr;
    }

    // A store that would fail its first save (a full disk, another writer holding it) is found at
    // the start, not after a level: one real commit that changes nothing the game reads.
    bool ProveWritable(Problem& problem) const {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &statement, nullptr) != SQLITE_OK)
            return Fail(problem);
        const bool answered = sqlite3_step(statement) == SQLITE_ROW;
        const int version = answered ? sqlite3_column_int(statement, 0) : 0;
        sqlite3_finalize(statement);
        if (!answered) return Fail(problem);
        return Exec(("PRAGMA user_version = " + std::to_string(version)).c_str(), problem);
    }

    // A read-only connection, which leaves a bad file and its journal exactly as they are for
    // moving aside (closing a writer would fold or delete the journal). A file without our table
    // yet reads as empty; a table that our statements do not compile against is not ours.
    static std::unique_ptr<Connection> Reader(const fs::path& file, Problem& problem) {
        if (!fs::is_regular_file(file)) {
            problem = {SQLITE_CANTOPEN, "not a regular file"};
            return nullptr;
        }
        std::unique_ptr<Connection> connection = Connect(file.string(), SQLITE_OPEN_READONLY, problem);
        bool checked = connection && connection->ExpectFirstRow("PRAGMA integrity_check", "ok", problem);
        // A log-journalled file in a folder we cannot write (or on a full disk): its index cannot be
        // made beside it, but nobody else can write the file that way either, so it is read as it
        // stands.
        if (!checked && IsWriteRefusal(problem.code)) {
            connection = Connect(ImmutableUri(file), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, problem);
            checked = connection && connection->ExpectFirstRow("PRAGMA integrity_check", "ok", problem);
        }
        if (!checked) return nullptr;
        bool hasTable = false;
        bool hasOthers = false;
        if (!connection->HasRow("SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = 'entries'",
                                hasTable, problem) ||
            !connection->HasRow("SELECT 1 FROM sqlite_schema WHERE name <> 'entries'"
                                " AND name NOT LIKE 'sqlite_%' AND name NOT LIKE 'sqlite_autoindex_%'",
                                hasOthers, problem))
            return nullptr;
        // Someone else's tables, or a table of that name that our statements do not fit: another
        // program's file, which we neither read nor add to.
        if ((!hasTable && hasOthers) || (hasTable && !connection->PrepareReads(problem))) {
            problem = {SQLITE_ERROR, "it is a database of another program", 0, true};
            return nullptr;
        }
        connection->readOnly = true;
        return connection;
    }

    static std::unique_ptr<Connection> Connect(const std::string& file, int flags, Problem& problem) {
        auto connection = std::make_unique<Connection>();
        const int code = sqlite3_open_v2(file.c_str(), &connection->db, flags, nullptr);
        if (code != SQLITE_OK) {
            problem = {code, connection->db ? sqlite3_errmsg(connection->db) : sqlite3_errstr(code)};
            return nullptr;
        }
        sqlite3_extended_result_codes(connection->db, 1);
        sqlite3_busy_timeout(connection->db, BusyTimeoutMs);
        return connection;
    }

    bool PrepareStatements(Problem& problem) {
        return Prepare(UpsertSql, &upsert, problem) && PrepareReads(problem);
    }
    bool PrepareReads(Problem& problem) {
        return Prepare(LookupSql, &lookup, problem) && Prepare(ExistsSql, &exists, problem);
    }

    // Each write is committed either way; the log only keeps readers and a writer out of each
    // other's way, so a file that keeps its older journal mode is still used.
    bool UseWriteAheadLog(const fs::path& file, Problem& problem) const {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA journal_mode = WAL", -1, &statement, nullptr) != SQLITE_OK)
            return Fail(problem);
        const int step = sqlite3_step(statement);
        const auto* mode = step == SQLITE_ROW ? sqlite3_column_text(statement, 0) : nullptr;
        const std::string granted = mode ? reinterpret_cast<const char*>(mode) : "";
        sqlite3_finalize(statement);
        if (step != SQLITE_ROW) return Fail(problem);
        if (granted != "wal")
            Log::Warning("store: " + file.string() + " keeps its journal mode '" + granted + "'");
        return true;
    }

    bool HasRow(const char* sql, bool& has, Problem& problem) const {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) return Fail(problem);
        const int step = sqlite3_step(statement);
        has = step == SQLITE_ROW;
        const bool answered = step == SQLITE_ROW || step == SQLITE_DONE || Fail(problem);
        sqlite3_finalize(statement);
        return answered;
    }

    bool Exec(const char* sql, Problem& problem) const {
        if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK) return true;
        return Fail(problem);
    }

    bool Prepare(const char* sql, sqlite3_stmt** statement, Problem& problem) const {
        if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr) == SQLITE_OK)
            return true;
        return Fail(problem);
    }

    // For pragmas that answer with a row: integrity_check says "ok", journal_mode the mode granted.
    bool ExpectFirstRow(const char* sql, std::string_view expected, Problem& problem) const {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) return Fail(problem);
        const bool answered = sqlite3_step(statement) == SQLITE_ROW || Fail(problem);
        const auto* text =
            answered ? reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)) : nullptr;
        const std::string answer = text ? text : "";
        sqlite3_finalize(statement);
        if (!answered) return false;
        if (answer == expected) return true;
        problem = {SQLITE_CORRUPT, std::string(sql) + " answered \"" + answer + "\""};
        return false;
    }

    // What stands in the way, in the player's words where the file system tells it plainly.
    static std::string Describe(const fs::path& file, const Problem& problem) {
        std::error_code error;
        if (fs::is_directory(file, error)) return "it is a folder, not a file";
        if (problem.foreign) return problem.text;
        const int code = problem.code & 0xff;
        if (code == SQLITE_BUSY || code == SQLITE_LOCKED) return "it is locked by another program";
        if (fs::exists(file, error) && access(file.c_str(), R_OK) != 0) return "the file cannot be read";
        if (fs::exists(file, error) && access(file.c_str(), W_OK) != 0) return "the file is write-protected";
        if (access(file.parent_path().c_str(), W_OK | X_OK) != 0) return "the folder is write-protected";
        if (code == SQLITE_READONLY) return "the file is write-protected";
        if (problem.systemError != 0) return problem.text + ": " + std::strerror(problem.systemError);
        return problem.text;
    }

    bool Fail(Problem& problem) const {
        problem = {sqlite3_extended_errcode(db), sqlite3_errmsg(db), sqlite3_system_errno(db)};
        return false;
    }

    bool BindValue(int index, const SqliteStore::PendingWrite& write) const {
        if (const int* i = std::get_if<int>(&write.value))
            return sqlite3_bind_int64(upsert, index, *i) == SQLITE_OK;
        if (const float* f = std::get_if<float>(&write.value))
            // SQLite turns a NaN into NULL on its own; a NULL float reads back as NaN.
            return (std::isnan(*f) ? sqlite3_bind_null(upsert, index)
                                   : sqlite3_bind_double(upsert, index, *f)) == SQLITE_OK;
        return BindText(upsert, index, std::get<std::string>(write.value)) == SQLITE_OK;
    }

    // Every write in one transaction: when COMMIT returns, all of them are in the journal on disk;
    // when anything fails, none is.
    bool Commit(const std::vector<SqliteStore::PendingWrite>& writes, Problem& problem) const {
        if (!Exec("BEGIN IMMEDIATE", problem)) return false;
        for (const SqliteStore::PendingWrite& write : writes) {
            const StatementUse use(upsert);
            const bool bound = BindText(upsert, 1, write.key) == SQLITE_OK &&
                               BindText(upsert, 2, KindOf(write)) == SQLITE_OK && BindValue(3, write);
            if (!bound || sqlite3_step(upsert) != SQLITE_DONE) return Abandon(problem);
        }
        return Exec("COMMIT", problem) || Abandon(problem);
    }

    // Keeps the failure's reason, then leaves no transaction open behind it.
    bool Abandon(Problem& problem) const {
        if (problem.code == SQLITE_OK) Fail(problem);
        if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    }

    static std::string_view KindOf(const SqliteStore::PendingWrite& write) {
        if (std::holds_alternative<int>(write.value)) return KindInt;
        if (std::holds_alternative<float>(write.value)) return KindFloat;
        return KindString;
    }

    // Hands the value column to read when key holds a value of this kind; otherwise def.
    template <class T, class Read>
    T Lookup(std::string_view key, std::string_view kind, T def, const Read& read) const {
        if (!lookup) return def;  // a read-only file without our table yet
        const StatementUse use(lookup);
        if (BindText(lookup, 1, key) != SQLITE_OK || BindText(lookup, 2, kind) != SQLITE_OK) return def;
        const int step = sqlite3_step(lookup);
        if (step == SQLITE_ROW) return read(lookup, std::move(def));
        if (step != SQLITE_DONE)
            Log::Error("store: could not read " + Quoted(key) + ": " + sqlite3_errmsg(db));
        return def;
    }

    bool HasKey(std::string_view key) const {
        if (!exists) return false;
        const StatementUse use(exists);
        if (BindText(exists, 1, key) != SQLITE_OK) return false;
        const int step = sqlite3_step(exists);
        if (step != SQLITE_ROW && step != SQLITE_DONE)
            Log::Error("store: could not read " + Quoted(key) + ": " + sqlite3_errmsg(db));
        return step == SQLITE_ROW;
    }
};

SqliteStore::SqliteStore() = default;

SqliteStore::~SqliteStore() {
    Close();
    if (installedStore == this) installedStore = nullptr;
}

bool SqliteStore::Open(const fs::path& dir, Access access) {
    Close();
    _filePath = dir / FileName;
    _access = access;
    _problem.clear();
    _failedCommits = 0;
    _lastWriteProblem.clear();
    if (access == Access::ReadOnly) return OpenReadOnly();
    std::error_code error;
    fs::create_directories(dir, error);
    if (error) {
        _problem = "the folder cannot be created: " + error.message();
        return false;
    }
    if (!LockDirectory(dir)) return false;
    Connection::Problem problem;
    _connection = Connection::OpenForWriting(_filePath, problem);
    if (_connection) return true;
    if (IsCorrupt(problem.code) && !problem.foreign) return ReplaceCorruptFile(problem.text);
    _problem = Connection::Describe(_filePath, problem);
    UnlockDirectory();
    return false;
}

namespace {
// The data directories this process holds, shared by every store it opens on one: the lock keeps
// other processes out, not a second look from the same game (or its tests).
struct HeldDirectory {
    int fd = -1;
    int users = 0;
};
std::map<std::string, HeldDirectory>& HeldDirectories() {
    static std::map<std::string, HeldDirectory> held;
    return held;
}
}  // namespace

// Two games on one data directory would each save over the other's progress; the second one is
// told at its start. The lock goes with the process, so a crashed game leaves none behind. Where
// the file system has no locks, the game plays without one.
bool SqliteStore::LockDirectory(const fs::path& dir) {
    std::error_code error;
    const std::string key = fs::weakly_canonical(dir, error).string();
    auto& held = HeldDirectories();
    if (auto found = held.find(key); found != held.end()) {
        ++found->second.users;
        _lockedDirectory = key;
        return true;
    }
    const int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0 && flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const bool taken = errno == EWOULDBLOCK;
        close(fd);
        if (taken) {
            _problem = "it is in use by another running game";
            return false;
        }
        return true;
    }
    if (fd < 0) return true;
    held[key] = {fd, 1};
    _lockedDirectory = key;
    return true;
}

void SqliteStore::UnlockDirectory() {
    if (_lockedDirectory.empty()) return;
    auto& held = HeldDirectories();
    if (auto found = held.find(_lockedDirectory); found != held.end() && --found->second.users == 0) {
        close(found->second.fd);
        held.erase(found);
    }
    _lockedDirectory.clear();
}

// Reading only: the file itself is never touched, and one that does not exist yet is no problem.
bool SqliteStore::OpenReadOnly() {
    Connection::Problem problem;
    _connection = Connection::Reader(_filePath, problem);
    if (_connection || !fs::exists(_filePath)) return _connection != nullptr;
    _problem = Connection::Describe(_filePath, problem);
    Log::Error("store: cannot read " + _filePath.string() + " (" + _problem +
               "); it is left as it is, and progress is not read this run");
    return false;
}

// Keeps the bad file (and its journal) for a look later, and starts an empty store in its place.
bool SqliteStore::ReplaceCorruptFile(const std::string& problem) {
    const fs::path aside = AsideName(_filePath);
    for (const char* suffix : {"", "-wal", "-shm"}) {
        const fs::path from = _filePath.string() + suffix;
        const fs::path to = aside.string() + suffix;
        std::error_code error;
        if (!fs::exists(from, error)) continue;
        fs::rename(from, to, error);
        if (error) {
            _problem = "it is corrupt (" + problem + ") and could not be moved to " + to.string() + ": " +
                       error.message();
            UnlockDirectory();
            return false;
        }
    }
    Log::Warning("store: " + _filePath.string() + " was corrupt (" + problem + "); moved it to " +
                 aside.string() + " and starting from defaults");
    Connection::Problem retry;
    _connection = Connection::OpenForWriting(_filePath, retry);
    if (_connection) return true;
    _problem = "a fresh store cannot be started: " + Connection::Describe(_filePath, retry);
    UnlockDirectory();
    return false;
}

std::string SqliteStore::PrepareDirectory(const fs::path& dir) {
    std::error_code error;
    fs::create_directories(dir, error);
    if (error) return error.message();
    if (!fs::is_directory(dir)) return "not a directory";
    if (access(dir.c_str(), W_OK | X_OK) != 0) return std::strerror(errno);
    return {};
}

bool SqliteStore::IsWritable() const {
    return _connection && !_connection->readOnly;
}

// Playing without saving was the player's choice, said once at the start; otherwise every lost
// write is logged.
bool SqliteStore::RefuseWrite(std::string_view key) const {
    if (_access == Access::ReadOnly) return false;
    Log::Error("store: not open; " + Quoted(key) + " not saved");
    return false;
}

namespace {
std::string KeysOf(const std::vector<SqliteStore::PendingWrite>& writes) {
    std::string keys;
    for (const SqliteStore::PendingWrite& write : writes)
        keys += (keys.empty() ? "" : ", ") + Quoted(write.key);
    return keys;
}
}  // namespace

void SqliteStore::Close() {
    _batchDepth = 0;
    if (IsWritable() && !_pending.empty() && !CommitPending())
        Log::Error("store: " + KeysOf(_pending) + " could not be saved to " + _filePath.string() +
                   " before closing");
    _pending.clear();
    _connection.reset();
    UnlockDirectory();
}

// The latest value of each key waits here until it is committed.
bool SqliteStore::Queue(std::string_view key, std::variant<int, float, std::string> value) {
    if (!IsWritable()) return RefuseWrite(key);
    auto same =
        std::find_if(_pending.begin(), _pending.end(), [key](const PendingWrite& w) { return w.key == key; });
    if (same != _pending.end())
        same->value = std::move(value);
    else
        _pending.push_back({std::string(key), std::move(value)});
    return _batchDepth > 0 || CommitPending();
}

bool SqliteStore::CommitPending() {
    if (_pending.empty()) return true;
    Connection::Problem problem;
    if (_connection->Commit(_pending, problem)) {
        _pending.clear();
        return true;
    }
    ++_failedCommits;
    _lastWriteProblem = Connection::Describe(_filePath, problem);
    Log::Error("store: could not save " + KeysOf(_pending) + " to " + _filePath.string() + " (" +
               _lastWriteProblem + "); kept, to be saved with the next write");
    return false;
}

const SqliteStore::PendingWrite* SqliteStore::FindPending(std::string_view key) const {
    for (const PendingWrite& write : _pending)
        if (write.key == key) return &write;
    return nullptr;
}

void SqliteStore::BeginBatch() {
    ++_batchDepth;
}

bool SqliteStore::EndBatch() {
    if (_batchDepth == 0) return true;
    if (--_batchDepth > 0 || !IsWritable()) return true;
    return CommitPending();
}

bool SqliteStore::SetInt(std::string_view key, int value) {
    return Queue(key, value);
}

bool SqliteStore::SetFloat(std::string_view key, float value) {
    return Queue(key, value);
}

bool SqliteStore::SetString(std::string_view key, std::string_view value) {
    return Queue(key, std::string(value));
}

int SqliteStore::GetInt(std::string_view key, int def) const {
    if (const PendingWrite* write = FindPending(key)) {
        const int* value = std::get_if<int>(&write->value);
        return value ? *value : def;
    }
    if (!_connection) return def;
    return _connection->Lookup(key, KindInt, def, [](sqlite3_stmt* s, int fallback) {
        if (sqlite3_column_type(s, 0) != SQLITE_INTEGER) return fallback;
        const sqlite3_int64 stored = sqlite3_column_int64(s, 0);
        const bool fits =
            stored >= std::numeric_limits<int>::min() && stored <= std::numeric_limits<int>::max();
        return fits ? static_cast<int>(stored) : fallback;
    });
}

float SqliteStore::GetFloat(std::string_view key, float def) const {
    if (const PendingWrite* write = FindPending(key)) {
        const float* value = std::get_if<float>(&write->value);
        return value ? *value : def;
    }
    if (!_connection) return def;
    return _connection->Lookup(key, KindFloat, def, [](sqlite3_stmt* s, float fallback) {
        const int type = sqlite3_column_type(s, 0);
        if (type == SQLITE_NULL) return std::numeric_limits<float>::quiet_NaN();
        if (type != SQLITE_FLOAT && type != SQLITE_INTEGER) return fallback;
        const double stored = sqlite3_column_double(s, 0);
        const bool fits = !std::isfinite(stored) || std::fabs(stored) <= std::numeric_limits<float>::max();
        return fits ? static_cast<float>(stored) : fallback;
    });
}

std::string SqliteStore::GetString(std::string_view key, std::string def) const {
    if (const PendingWrite* write = FindPending(key)) {
        const std::string* value = std::get_if<std::string>(&write->value);
        return value ? *value : def;
    }
    if (!_connection) return def;
    return _connection->Lookup(key, KindString, std::move(def), [](sqlite3_stmt* s, std::string fallback) {
        if (sqlite3_column_type(s, 0) != SQLITE_TEXT) return fallback;
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(s, 0)));
    });
}

bool SqliteStore::HasKey(std::string_view key) const {
    return FindPending(key) || (_connection && _connection->HasKey(key));
}

fs::path SqliteStore::DefaultDirectory() {
    // A relative XDG_DATA_HOME is invalid by the XDG rules and is ignored.
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome && *dataHome && fs::path(dataHome).is_absolute()) return fs::path(dataHome) / "belly-rumble";
    const char* home = std::getenv("HOME");
    if (home && *home) return fs::path(home) / ".local" / "share" / "belly-rumble";
    return fs::path("belly-rumble");  // no home at all: next to wherever we were started
}

void SqliteStore::Install(SqliteStore* store) {
    installedStore = store;
}

SqliteStore* SqliteStore::Current() {
    return installedStore;
}

namespace Store {
namespace {
void ReportNoStore(std::string_view key) {
    Log::Error("store: no store is open; " + Quoted(key) + " not saved");
}
}  // namespace

void SetInt(std::string_view key, int v) {
    if (SqliteStore* store = SqliteStore::Current())
        store->SetInt(key, v);
    else
        ReportNoStore(key);
}

int GetInt(std::string_view key, int def) {
    const SqliteStore* store = SqliteStore::Current();
    return store ? store->GetInt(key, def) : def;
}

void SetFloat(std::string_view key, float v) {
    if (SqliteStore* store = SqliteStore::Current())
        store->SetFloat(key, v);
    else
        ReportNoStore(key);
}

float GetFloat(std::string_view key, float def) {
    const SqliteStore* store = SqliteStore::Current();
    return store ? store->GetFloat(key, def) : def;
}

void SetString(std::string_view key, std::string_view v) {
    if (SqliteStore* store = SqliteStore::Current())
        store->SetString(key, v);
    else
        ReportNoStore(key);
}

std::string GetString(std::string_view key, std::string def) {
    const SqliteStore* store = SqliteStore::Current();
    return store ? store->GetString(key, std::move(def)) : def;
}

bool HasKey(std::string_view key) {
    const SqliteStore* store = SqliteStore::Current();
    return store && store->HasKey(key);
}

Batch::Batch() {
    if (SqliteStore* store = SqliteStore::Current()) store->BeginBatch();
}

Batch::~Batch() {
    if (SqliteStore* store = SqliteStore::Current()) store->EndBatch();
}
}  // namespace Store
