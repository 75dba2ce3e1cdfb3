/*
 * Checks that the player's progress survives everything a disk, another process or a strange file
 * can do to it. Most tests write through SqliteStore, then look at the result from elsewhere: a
 * second store object, a raw SQLite connection, or the files' bytes. Failures are made real, with
 * a lock held by another connection, a full disk, a size limit or a damaged page, and LogCapture
 * shows what was told. A damaged file is moved aside and replaced, a foreign one is left alone,
 * and a failed write is kept in memory for the next commit.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <limits>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "StoreFiles.h"
#include "platform/Store.h"
#include "runtime/log/LogCapture.h"
#include "runtime/store/SqliteStore.h"
#include "support/FaultyDisk.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// Members are destroyed in reverse order, so the store goes while its folder still exists and
// while the log is still being captured. Keep _store last.
class StoreTest : public testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so tests may take an open store for
    // granted.
    void SetUp() override { ASSERT_TRUE(_store.Open(_dir.Path())); }

    fs::path File() const { return _dir / "store.sqlite3"; }

    TempDir _dir;
    LogCapture _log;
    SqliteStore _store;
};

TEST_F(StoreTest, EveryKindComesBackExactlyAfterReopening) {
    const std::vector<int> ints = {0, -1, 42, INT_MAX, INT_MIN};
    // Negative zero compares equal to zero, so the signs are compared separately below. NaN equals
    // nothing, itself included, and therefore gets its own key and check.
    const std::vector<float> floats = {0.1f,
                                       -2.5e-38f,
                                       3.4028235e38f,
                                       std::numeric_limits<float>::denorm_min(),
                                       std::numeric_limits<float>::infinity(),
                                       -0.0f};
    // The explicit length of 10 keeps the part after the zero byte; without it the string would
    // end at "nul".
    const std::vector<std::string> strings = {"", "Player", "h\xc3\xa9llo \xe2\x9c\x93",
                                              std::string("nul\0inside", 10)};
    for (std::size_t i = 0; i < ints.size(); ++i)
        ASSERT_TRUE(_store.SetInt("int" + std::to_string(i), ints[i]));
    for (std::size_t i = 0; i < floats.size(); ++i)
        ASSERT_TRUE(_store.SetFloat("float" + std::to_string(i), floats[i]));
    for (std::size_t i = 0; i < strings.size(); ++i)
        ASSERT_TRUE(_store.SetString("string" + std::to_string(i), strings[i]));
    ASSERT_TRUE(_store.SetFloat("nan", std::numeric_limits<float>::quiet_NaN()));
    _store.Close();

    // A new object has nothing in memory from the writes, so what it returns came from the file.
    SqliteStore reopened;
    ASSERT_TRUE(reopened.Open(_dir.Path()));
    // The default of 7 is not among the stored values, so a missing row cannot pass for a good
    // one.
    for (std::size_t i = 0; i < ints.size(); ++i)
        EXPECT_EQ(reopened.GetInt("int" + std::to_string(i), 7), ints[i]);
    for (std::size_t i = 0; i < floats.size(); ++i) {
        const float read = reopened.GetFloat("float" + std::to_string(i), 7.0f);
        EXPECT_EQ(read, floats[i]);
        EXPECT_EQ(std::signbit(read), std::signbit(floats[i])) << floats[i];
    }
    for (std::size_t i = 0; i < strings.size(); ++i)
        EXPECT_EQ(reopened.GetString("string" + std::to_string(i), "default"), strings[i]);
    EXPECT_TRUE(std::isnan(reopened.GetFloat("nan", 7.0f)));
    EXPECT_TRUE(_log.Entries().empty());
}

TEST_F(StoreTest, LaterWriteReplacesValueAndKind) {
    ASSERT_TRUE(_store.SetInt("k", 1));
    ASSERT_TRUE(_store.SetInt("k", 2));
    EXPECT_EQ(_store.GetInt("k", 0), 2);
    ASSERT_TRUE(_store.SetString("k", "two"));
    // A key holds one value of one kind: the string replaced the integer, so GetInt gives its
    // default of 9, not the earlier 2.
    EXPECT_EQ(_store.GetInt("k", 9), 9);
    EXPECT_EQ(_store.GetString("k", ""), "two");
}

// Kept in a single process lifetime the store could cheat with an open transaction; a process that
// dies right after the write shows what really reached the disk.
TEST_F(StoreTest, WriteSurvivesTheProcessDyingRightAfterIt) {
    // The child below is another process and would be refused the store while this one holds it.
    _store.Close();
    const fs::path dir = _dir.Path();
    // The child leaves with 1 if opening or writing fails, so a 0 means the write had reported
    // success before the process ended.
    EXPECT_EXIT(
        {
            SqliteStore store;
            if (!store.Open(dir) || !store.SetInt("CurrentLevelLogicalIndex", 5)) std::_Exit(1);
            std::_Exit(0);  // no destructors, no close
        },
        testing::ExitedWithCode(0), "");
    SqliteStore after;
    ASSERT_TRUE(after.Open(dir));
    EXPECT_EQ(after.GetInt("CurrentLevelLogicalIndex", 0), 5);
}

TEST_F(StoreTest, WriteIsCommittedWhileTheStoreStaysOpen) {
    ASSERT_TRUE(_store.SetInt("CurHatIndex", 3));
    // In WAL mode a second connection sees only committed data, so the row showing up here proves
    // that SetInt had committed before it returned.
    RawDb other(File());
    EXPECT_EQ(other.Column("PRAGMA journal_mode"), std::vector<std::string>{"wal"});
    EXPECT_EQ(other.Column("SELECT value FROM entries WHERE key = 'CurHatIndex'"),
              std::vector<std::string>{"3"});
    // The same second connection sees the new value too, as Column finishes its statement and so
    // holds no old snapshot open.
    ASSERT_TRUE(_store.SetInt("CurHatIndex", 4));
    EXPECT_EQ(other.Column("SELECT value FROM entries WHERE key = 'CurHatIndex'"),
              std::vector<std::string>{"4"});
}

TEST_F(StoreTest, KeysAreStoredVerbatim) {
    const std::vector<std::string> keys = {
        "it's",
        "\"quoted\"",
        "a; DROP TABLE entries; --",
        "x' OR '1'='1",
        "%_*?",
        "",
        " padded ",
        "IsTutorialDone",
        "istutorialdone",
        "tab\tand\nnewline",
        "\xd0\xba\xd0\xbb\xd1\x8e\xd1\x87",
    };
    // Each key gets its index as value, so keys that got mixed up show: if case were ignored,
    // writing "istutorialdone" (8) would replace the 7 of "IsTutorialDone".
    for (std::size_t i = 0; i < keys.size(); ++i) ASSERT_TRUE(_store.SetInt(keys[i], static_cast<int>(i)));
    for (std::size_t i = 0; i < keys.size(); ++i)
        EXPECT_EQ(_store.GetInt(keys[i], -1), static_cast<int>(i)) << keys[i];
    RawDb other(File());
    const std::vector<std::string> stored = other.Column("SELECT key FROM entries");
    // The query asks for no order, so the two lists are compared as sets.
    EXPECT_EQ(std::set<std::string>(stored.begin(), stored.end()),
              std::set<std::string>(keys.begin(), keys.end()));
    EXPECT_FALSE(_store.HasKey("IsTutorialDone "));
    ASSERT_TRUE(_store.SetInt(std::string_view(), 99));  // an empty view without storage is still ""
    // The empty view reached the row of the "" key from the list, whose value was 5 until now.
    EXPECT_EQ(_store.GetInt("", -1), 99);
}

// Kinds are not converted into each other, not even 5 to 5.0 or "5" to 5. HasKey looks at the key
// alone, so it is true whatever the kind.
TEST_F(StoreTest, ReadingAnotherKindGivesTheDefault) {
    ASSERT_TRUE(_store.SetInt("int", 5));
    ASSERT_TRUE(_store.SetFloat("float", 5.0f));
    ASSERT_TRUE(_store.SetString("string", "5"));
    EXPECT_EQ(_store.GetFloat("int", -1.0f), -1.0f);
    EXPECT_EQ(_store.GetString("int", "def"), "def");
    EXPECT_EQ(_store.GetInt("float", -1), -1);
    EXPECT_EQ(_store.GetString("float", "def"), "def");
    EXPECT_EQ(_store.GetInt("string", -1), -1);
    EXPECT_EQ(_store.GetFloat("string", -1.0f), -1.0f);
    for (const char* key : {"int", "float", "string"}) EXPECT_TRUE(_store.HasKey(key)) << key;
    EXPECT_FALSE(_store.HasKey("missing"));
    EXPECT_EQ(_store.GetInt("missing", INT_MIN), INT_MIN);
}

// Rows written by someone else (an older build, a hand edit) that do not fit the kind read.
TEST_F(StoreTest, ValuesOutOfRangeOrOfTheWrongTypeGiveTheDefault) {
    {
        RawDb other(File());
        // The second column names the kind and the third holds the value, so each row claims a
        // kind its value may not fit. 4294967296 is 2^32, which cut to 32 bits would read as 0,
        // and 1e300 is far beyond the largest float.
        other.Exec(
            "INSERT INTO entries VALUES ('big', 'int', 4294967296), ('text int', 'int', 'seven'),"
            " ('huge float', 'float', 1e300), ('blob string', 'string', x'00ff'), ('int float', 'float', 3)");
    }
    EXPECT_EQ(_store.GetInt("big", -1), -1);
    EXPECT_EQ(_store.GetInt("text int", -1), -1);
    EXPECT_EQ(_store.GetFloat("huge float", -1.0f), -1.0f);
    EXPECT_EQ(_store.GetString("blob string", "def"), "def");
    // An integer in a float row is still a number that fits, so it is read and not replaced by the
    // default.
    EXPECT_EQ(_store.GetFloat("int float", -1.0f), 3.0f);
}

// Another process holding the write lock makes our write fail for real. The value is not lost: it
// reads back, and goes into the file with the next write that gets through.
TEST_F(StoreTest, FailedWriteIsLoggedKeptAndSavedWithTheNextWrite) {
    {
        RawDb other(File());
        // This takes SQLite's single write lock at once, without writing anything. Readers are not
        // held up in WAL mode, so only the store's commit fails.
        other.Exec("BEGIN IMMEDIATE");
        EXPECT_FALSE(_store.SetInt("NextHatProgressPercent", 50));
        EXPECT_TRUE(_log.Contains(LogLevel::Error, "NextHatProgressPercent"));
        EXPECT_TRUE(_log.Contains(LogLevel::Error, File().string()));
        EXPECT_EQ(_store.GetInt("NextHatProgressPercent", 0), 50);
        EXPECT_TRUE(_store.HasUnsavedWrites());
        // The lock must go before the next SetInt, or that one would fail as well. The count of 0
        // shows that the failed write left nothing in the file.
        other.Exec("ROLLBACK");
        EXPECT_EQ(other.Column("SELECT count(*) FROM entries"), std::vector<std::string>{"0"});
    }
    EXPECT_TRUE(_store.SetInt("CurHatIndex", 2));
    EXPECT_FALSE(_store.HasUnsavedWrites());
    // The count covers all failures since opening; a later success clears the unsaved state but
    // not this number.
    EXPECT_EQ(_store.FailedCommits(), 1);
    RawDb after(File());
    EXPECT_EQ(after.Column("SELECT key || '=' || value FROM entries ORDER BY key"),
              (std::vector<std::string>{"CurHatIndex=2", "NextHatProgressPercent=50"}));
}

TEST(StoreSetupTest, UnwritableDirectoryGivesAClearErrorAndDefaults) {
    const TempDir dir;
    // A regular file where a folder is needed stops even root, so this case needs no change of
    // user.
    WriteBytes(dir / "not-a-dir", "a file where the data directory should go");
    const fs::path wanted = dir / "not-a-dir" / "belly-rumble";
    LogCapture log;
    SqliteStore store;
    EXPECT_FALSE(store.Open(wanted));
    EXPECT_FALSE(store.IsOpen());
    // The path is known even though opening failed, so a message can still name the file.
    EXPECT_EQ(store.FilePath(), wanted / "store.sqlite3");
    EXPECT_EQ(store.Problem(), "the folder cannot be created: Not a directory");
    EXPECT_EQ(store.GetInt("CurHatIndex", 2), 2);
    EXPECT_FALSE(store.HasKey("CurHatIndex"));
    // Opening may have logged something of its own; clearing first makes sure the entry found next
    // comes from SetInt.
    log.Clear();
    EXPECT_FALSE(store.SetInt("CurHatIndex", 3));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "CurHatIndex"));
}

TEST(StoreSetupTest, MissingDirectoryIsCreated) {
    const TempDir dir;
    SqliteStore store;
    ASSERT_TRUE(store.Open(dir / "a" / "b"));
    EXPECT_TRUE(fs::is_regular_file(dir / "a" / "b" / "store.sqlite3"));
}

// One way to spoil a store. apply gets the path where the store file will be looked for, in a
// folder that is still empty.
struct Damage {
    const char* name;
    void (*apply)(const fs::path& file);
};

// No SQLite header at the start, so the file cannot be taken for a database at all.
void Garbage(const fs::path& file) {
    WriteBytes(file, std::string(5000, '\x5a'));
}

void GarbageWithStaleJournal(const fs::path& file) {
    Garbage(file);
    WriteBytes(file.string() + "-wal", std::string(3000, '\x11'));
}

// The table has the name the store uses but other columns, so a check of the table name alone
// would not tell them apart.
void ForeignSchema(const fs::path& file) {
    RawDb other(file);
    other.Exec("CREATE TABLE entries (name TEXT, amount INTEGER)");
}

void DirectoryInItsPlace(const fs::path& file) {
    fs::create_directory(file);
}

// A real store spanning many pages, with one page in the middle overwritten.
void DamagedPage(const fs::path& file) {
    {
        // The store is gone before the bytes are read: SQLite moves the WAL's content into the
        // main file when the last connection closes, and until then the pages might be missing
        // from it.
        SqliteStore store;
        store.Open(file.parent_path());
        for (int i = 0; i < 300; ++i) store.SetString("key" + std::to_string(i), std::string(100, 'v'));
    }
    std::string bytes = ReadBytes(file);
    ASSERT_GT(bytes.size(), 5u * 4096u);
    // With pages of 4096 bytes this spoils the fourth one, from byte 12296 up to 14288. The file
    // header and the first 8 bytes of the page stay as they were, so the damage does not show at
    // the start of the file.
    for (std::size_t i = 3 * 4096 + 8; i < 3 * 4096 + 2000; ++i) bytes[i] = '\x7f';
    WriteBytes(file, bytes);
}

class StoreDamageTest : public testing::TestWithParam<Damage> {};

TEST_P(StoreDamageTest, UnusableFileIsMovedAsideAndPlayStartsFromDefaults) {
    const TempDir dir;
    const fs::path file = dir / "store.sqlite3";
    GetParam().apply(file);
    // Both are taken before the store touches anything; the comparison below needs the bytes as
    // they were.
    const bool wasFile = fs::is_regular_file(file);
    const std::string original = wasFile ? ReadBytes(file) : "";

    LogCapture log;
    SqliteStore store;
    // Opening succeeds in spite of the damage, because a new store takes the place of the old
    // file.
    ASSERT_TRUE(store.Open(dir.Path()));

    const std::vector<fs::path> aside = AsideFiles(dir.Path());
    ASSERT_EQ(aside.size(), 1u);
    if (wasFile) {
        // Compared inside EXPECT_TRUE so that a mismatch prints the message and not thousands of
        // raw bytes.
        EXPECT_TRUE(ReadBytes(aside[0]) == original) << "the moved file is not the original";
    }
    EXPECT_TRUE(log.Contains(LogLevel::Warning, file.string()));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, aside[0].string()));

    // DamagedPage had written this key: nothing is carried over, not even from pages that were
    // still intact.
    EXPECT_FALSE(store.HasKey("key1"));
    EXPECT_EQ(store.GetInt("CurHatIndex", 0), 0);
    ASSERT_TRUE(store.SetInt("CurHatIndex", 2));
    store.Close();
    SqliteStore reopened;
    ASSERT_TRUE(reopened.Open(dir.Path()));
    EXPECT_EQ(reopened.GetInt("CurHatIndex", 0), 2);
    // The new store is sound, so opening it again moves nothing more aside.
    EXPECT_EQ(AsideFiles(dir.Path()).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Damages, StoreDamageTest,
                         testing::Values(Damage{"Garbage", Garbage},
                                         Damage{"GarbageWithStaleJournal", GarbageWithStaleJournal},
                                         Damage{"DamagedPage", DamagedPage}),
                         [](const testing::TestParamInfo<Damage>& damage) {
                             return std::string(damage.param.name);
                         });

// Not a store of ours, yet nothing SQLite calls damage: perhaps another program's file. It is left
// exactly where and as it is, nothing is read from it or added to it, and the reason is told.
struct Foreign {
    // The reason is compared word for word with Problem(), so a change to the store's wording must
    // be made in the table too.
    const char* name;
    void (*apply)(const fs::path& file);
    const char* reason;
};

void OtherProgramsTables(const fs::path& file) {
    RawDb other(file);
    other.Exec("CREATE TABLE contacts (name TEXT); INSERT INTO contacts VALUES ('Ann')");
}

class ForeignFileTest : public testing::TestWithParam<Foreign> {};

// The opposite of the damage test: opening fails, no new store is made, and the file keeps its
// name and bytes. Reads then give defaults and writes are refused.
TEST_P(ForeignFileTest, IsLeftInPlaceAndUnusedWithItsReason) {
    const TempDir dir;
    const fs::path file = dir / "store.sqlite3";
    GetParam().apply(file);
    // A folder has no bytes to compare; for that case the test only checks that it still exists.
    const std::string original = fs::is_regular_file(file) ? ReadBytes(file) : "";

    LogCapture log;
    SqliteStore store;
    EXPECT_FALSE(store.Open(dir.Path()));
    EXPECT_EQ(store.Problem(), GetParam().reason);
    EXPECT_TRUE(AsideFiles(dir.Path()).empty());
    EXPECT_TRUE(fs::exists(file));
    if (fs::is_regular_file(file)) {
        EXPECT_TRUE(ReadBytes(file) == original) << "the file was changed";
    }
    EXPECT_EQ(store.GetInt("CurHatIndex", 4), 4);
    EXPECT_FALSE(store.SetInt("CurHatIndex", 2));
}

INSTANTIATE_TEST_SUITE_P(
    Files, ForeignFileTest,
    testing::Values(Foreign{"ForeignSchema", ForeignSchema, "it is a database of another program"},
                    Foreign{"OtherProgramsTables", OtherProgramsTables,
                            "it is a database of another program"},
                    Foreign{"DirectoryInItsPlace", DirectoryInItsPlace, "it is a folder, not a file"}),
    [](const testing::TestParamInfo<Foreign>& foreign) { return std::string(foreign.param.name); });

// The journal of a bad file goes with it: replayed into the fresh store it would bring the damage
// (or a stranger's values) back.
TEST(StoreSetupTest, StaleJournalMovesAsideWithItsFile) {
    const TempDir dir;
    GarbageWithStaleJournal(dir / "store.sqlite3");
    LogCapture log;
    SqliteStore store;
    ASSERT_TRUE(store.Open(dir.Path()));
    const std::vector<fs::path> aside = AsideFiles(dir.Path());
    ASSERT_EQ(aside.size(), 1u);
    // The journal takes the new name of its file plus "-wal", so the pair still belongs together.
    // AsideFiles leaves it out, hence the count of 1 above.
    EXPECT_TRUE(ReadBytes(aside[0].string() + "-wal") == std::string(3000, '\x11'))
        << "the journal was not kept";
}

TEST(StoreSetupTest, SecondDamageKeepsTheFirstMovedAsideFile) {
    const TempDir dir;
    LogCapture log;
    // The two rounds follow each other at once, so the new names must differ even then; a repeated
    // name would overwrite the first file and leave a count of 1.
    for (int round = 0; round < 2; ++round) {
        WriteBytes(dir / "store.sqlite3", "round " + std::to_string(round) + std::string(2000, '#'));
        SqliteStore store;
        ASSERT_TRUE(store.Open(dir.Path()));
    }
    EXPECT_EQ(AsideFiles(dir.Path()).size(), 2u);
}

TEST(StoreInstallTest, StoreFunctionsUseTheInstalledStoreOnly) {
    const TempDir dir;
    LogCapture log;
    {
        SqliteStore store;
        ASSERT_TRUE(store.Open(dir.Path()));
        // The store lives on the stack and is only lent to the Store functions; whoever installs
        // it keeps ownership.
        SqliteStore::Install(&store);
        Store::SetInt("IsTutorialDone", 1);
        Store::SetFloat("f", 0.5f);
        Store::SetString("s", "text");
        EXPECT_EQ(store.GetInt("IsTutorialDone", 0), 1);
        EXPECT_EQ(Store::GetFloat("f", 0.0f), 0.5f);
        EXPECT_EQ(Store::GetString("s", ""), "text");
        EXPECT_TRUE(Store::HasKey("IsTutorialDone"));
        EXPECT_TRUE(log.Entries().empty());
    }
    // The destroyed store took itself out: no dangling store behind Store::.
    EXPECT_EQ(SqliteStore::Current(), nullptr);
    // With no store installed, reads fall back to the default, and a write is logged as an error
    // instead of getting lost silently.
    EXPECT_EQ(Store::GetInt("IsTutorialDone", 0), 0);
    EXPECT_FALSE(Store::HasKey("IsTutorialDone"));
    Store::SetInt("IsTutorialDone", 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "IsTutorialDone"));
}

// Sets or clears one environment variable for the length of a test.
class ScopedEnv {
public:
    // A null value removes the variable, which is not the same as setting it to "". The old value
    // is copied before the change, since setenv may invalidate the pointer that getenv returned.
    ScopedEnv(const char* name, const char* value) : _name(name) {
        if (const char* old = std::getenv(name)) _old = old;
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    // A variable that did not exist before is removed again, not left behind as empty.
    ~ScopedEnv() { _old ? setenv(_name, _old->c_str(), 1) : unsetenv(_name); }
    // A copy would restore the variable a second time, perhaps in the middle of another test.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    // Only the pointer is kept, so the name must outlive the object; string literals do.
    const char* _name;
    std::optional<std::string> _old;
};

// A null dataHome means that the variable is not set at all.
struct DirectoryCase {
    const char* dataHome;
    const char* home;
    const char* expected;
};

class DefaultDirectoryTest : public testing::TestWithParam<DirectoryCase> {};

// By the XDG rules a data folder that is unset, empty or relative is ignored in favour of
// .local/share under the home folder: "relative/xdg" with home /home/p gives
// /home/p/.local/share/belly-rumble.
TEST_P(DefaultDirectoryTest, FollowsTheXdgRules) {
    const ScopedEnv dataHome("XDG_DATA_HOME", GetParam().dataHome);
    const ScopedEnv home("HOME", GetParam().home);
    EXPECT_EQ(SqliteStore::DefaultDirectory(), fs::path(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(
    Environments, DefaultDirectoryTest,
    testing::Values(DirectoryCase{"/data/xdg", "/home/p", "/data/xdg/belly-rumble"},
                    DirectoryCase{nullptr, "/home/p", "/home/p/.local/share/belly-rumble"},
                    DirectoryCase{"", "/home/p", "/home/p/.local/share/belly-rumble"},
                    DirectoryCase{"relative/xdg", "/home/p", "/home/p/.local/share/belly-rumble"}));

}  // namespace

namespace {

// Values that only make sense together: a second connection sees none of them until the
// outermost batch ends, then all of them.
TEST_F(StoreTest, ABatchCommitsItsWritesTogetherWhenTheOutermostBatchEnds) {
    // The batch is watched through a separate connection, as the store itself would show its own
    // uncommitted values.
    RawDb other(File());
    const auto committed = [&] {
        return other.Column("SELECT key || '=' || value FROM entries ORDER BY key");
    };
    _store.BeginBatch();
    EXPECT_TRUE(_store.SetInt("NextHatProgressPercent", 100));
    _store.BeginBatch();
    EXPECT_TRUE(_store.SetInt("CurHatIndex", 2));
    // The inner end reports success but commits nothing; only the end that matches the first
    // BeginBatch does.
    EXPECT_TRUE(_store.EndBatch());
    // Still inside the outer batch, and it replaces the 100 from above, so the file never shows
    // 100.
    EXPECT_TRUE(_store.SetInt("NextHatProgressPercent", 0));
    EXPECT_EQ(_store.GetInt("CurHatIndex", 0), 2) << "the game reads its own writes meanwhile";
    EXPECT_TRUE(committed().empty());
    EXPECT_TRUE(_store.EndBatch());
    EXPECT_EQ(committed(), (std::vector<std::string>{"CurHatIndex=2", "NextHatProgressPercent=0"}));
    EXPECT_TRUE(_log.Entries().empty());
}

// A disk that fills up mid-run: each failed save is logged with the file and the reason, the values
// are kept and read back, and the first save after space comes back carries all of them.
TEST_F(StoreTest, ADiskFullMidRunLosesNothingThatCanStillBeSaved) {
    // The fixture has opened the store already, and the faulty disk has to be in place before the
    // opening to take effect.
    _store.Close();
    FaultyDisk disk;  // under the store from its opening on
    ASSERT_TRUE(_store.Open(_dir.Path()));
    disk.SetFull(true);
    _store.BeginBatch();
    _store.SetInt("CurHatIndex", 2);
    _store.SetInt("NextHatProgressPercent", 0);
    // Writes inside a batch are not committed one by one, so a full disk shows when the batch
    // ends.
    EXPECT_FALSE(_store.EndBatch());
    EXPECT_FALSE(_store.SetInt("CurrentLevelLogicalIndex", 4));
    // The batch of two values counts as one failed commit and the single write after it as
    // another.
    EXPECT_EQ(_store.FailedCommits(), 2);
    EXPECT_EQ(_store.LastWriteProblem(), "database or disk is full");
    EXPECT_EQ(_log.Errors().size(), 2u) << "every failed save is told";
    EXPECT_TRUE(_log.Contains(LogLevel::Error, File().string()));
    EXPECT_EQ(_store.GetInt("CurrentLevelLogicalIndex", 0), 4);
    EXPECT_EQ(_store.GetInt("CurHatIndex", 0), 2);
    {
        RawDb other(File());
        EXPECT_EQ(other.Column("SELECT count(*) FROM entries"), std::vector<std::string>{"0"})
            << "a failed batch leaves none of its writes";
    }
    disk.SetFull(false);
    // This one save brings four rows into the file: its own, the two of the batch and the level
    // from the second failure.
    EXPECT_TRUE(_store.SetInt("IsTutorialDone", 1));
    // Closed by hand while the faulty disk still exists, since the fixture's store would outlive
    // this local object.
    _store.Close();
    SqliteStore reopened;
    ASSERT_TRUE(reopened.Open(_dir.Path()));
    // With -1 as default, the saved 0 of NextHatProgressPercent can be told from a row that is
    // missing.
    for (const auto& [key, value] : std::vector<std::pair<const char*, int>>{{"CurHatIndex", 2},
                                                                             {"NextHatProgressPercent", 0},
                                                                             {"CurrentLevelLogicalIndex", 4},
                                                                             {"IsTutorialDone", 1}})
        EXPECT_EQ(reopened.GetInt(key, -1), value) << key;
}

// The game's exit is one more chance for a save that failed.
TEST_F(StoreTest, ClosingSavesWhatAnEarlierFailureKept) {
    _store.Close();
    {
        FaultyDisk disk;
        ASSERT_TRUE(_store.Open(_dir.Path()));
        disk.SetFull(true);
        EXPECT_FALSE(_store.SetInt("CurrentLevelLogicalIndex", 6));
        disk.SetFull(false);
        // No other write follows the failed one, so only the closing can have brought the 6 into
        // the file.
        _store.Close();
    }
    SqliteStore reopened;
    ASSERT_TRUE(reopened.Open(_dir.Path()));
    EXPECT_EQ(reopened.GetInt("CurrentLevelLogicalIndex", 0), 6);
}

// Each of these would lose the progress of the run that is about to start: the store refuses to
// open for saving and says why, leaving the file as it is; reading it still works.
TEST(StoreStartTest, ADiskWithoutSpaceIsFoundAtTheStart) {
    const TempDir dir;
    {
        // A sound store with progress is made first and closed at the end of the block, before the
        // disk turns bad.
        SqliteStore store;
        ASSERT_TRUE(store.Open(dir.Path()));
        store.SetInt("CurrentLevelLogicalIndex", 3);
    }
    FaultyDisk disk;
    disk.SetFull(true);
    LogCapture log;
    SqliteStore store;
    // No value has been set yet: opening for saving itself finds that nothing can be written, so
    // the player learns of it before the run.
    EXPECT_FALSE(store.Open(dir.Path()));
    EXPECT_EQ(store.Problem(), "database or disk is full");
    SqliteStore reader;
    ASSERT_TRUE(reader.Open(dir.Path(), SqliteStore::Access::ReadOnly));
    EXPECT_EQ(reader.GetInt("CurrentLevelLogicalIndex", 0), 3) << "the saved progress is still read";
}

// The same with the system's own limit: no file may grow, not even the journal's index beside the
// store, and the progress is still read for a run without saving.
TEST(StoreStartTest, AFileSizeLimitOfNothingStillLetsTheProgressBeRead) {
    const TempDir dir;
    {
        SqliteStore store;
        ASSERT_TRUE(store.Open(dir.Path()));
        store.SetInt("CurrentLevelLogicalIndex", 3);
    }
    const fs::path path = dir.Path();
    // The limit is set in a child process, where it cannot affect later tests. SIGXFSZ would end
    // the process by default; once ignored, a write past the limit fails with an ordinary error.
    // The exit code carries the result: 3 is the level read back, 0 means the reader found only
    // the default, and 99 that the writer was not refused with a reason.
    EXPECT_EXIT(
        {
            signal(SIGXFSZ, SIG_IGN);
            rlimit none{};
            none.rlim_max = RLIM_INFINITY;
            setrlimit(RLIMIT_FSIZE, &none);
            SqliteStore writer;
            const bool refused = !writer.Open(path) && !writer.Problem().empty();
            SqliteStore reader;
            reader.Open(path, SqliteStore::Access::ReadOnly);
            std::_Exit(refused ? reader.GetInt("CurrentLevelLogicalIndex", 0) : 99);
        },
        testing::ExitedWithCode(3), "");
}

TEST(StoreStartTest, AStoreInUseByAnotherGameOrLockedByAnotherProgramIsRefused) {
    const TempDir dir;
    LogCapture log;
    {
        // Another process holds the store until it is told to go.
        int held[2], go[2];
        // One pipe tells the parent that the child has the store, the other tells the child to
        // stop, so neither has to guess with a sleep.
        ASSERT_EQ(pipe(held), 0);
        ASSERT_EQ(pipe(go), 0);
        // A real second process is needed, because the store lets the same process open it twice,
        // as the next block shows.
        const pid_t other = fork();
        if (other == 0) {
            SqliteStore first;
            const char said = first.Open(dir.Path()) ? 'y' : 'n';
            [[maybe_unused]] const ssize_t written = write(held[1], &said, 1);
            char ignored = 0;
            // Blocks until the parent writes, which keeps the store open for the whole check.
            [[maybe_unused]] const ssize_t read_ = read(go[0], &ignored, 1);
            // Skips the destructors of the child's copies; the copy of dir would otherwise clean
            // up the folder the parent is still using.
            std::_Exit(0);
        }
        char said = 0;
        // Waits for the child's answer, so the second opening cannot come before the first.
        ASSERT_EQ(read(held[0], &said, 1), 1);
        ASSERT_EQ(said, 'y');
        SqliteStore second;
        EXPECT_FALSE(second.Open(dir.Path()));
        EXPECT_EQ(second.Problem(), "it is in use by another running game");
        SqliteStore reader;
        EXPECT_TRUE(reader.Open(dir.Path(), SqliteStore::Access::ReadOnly)) << "reading does not need it";
        [[maybe_unused]] const ssize_t written = write(go[1], "x", 1);
        // Once the child has been waited for, its hold on the store is gone and the blocks below
        // start with a free one.
        waitpid(other, nullptr, 0);
        for (const int fd : {held[0], held[1], go[0], go[1]}) close(fd);
    }
    {
        SqliteStore first;
        ASSERT_TRUE(first.Open(dir.Path()));
        SqliteStore secondLook;
        EXPECT_TRUE(secondLook.Open(dir.Path())) << "the same game may look twice";
    }
    {
        RawDb other(dir / "store.sqlite3");
        // An open write transaction from a plain SQLite connection, not from a game, so the reason
        // given differs from the one above.
        other.Exec("BEGIN IMMEDIATE; INSERT INTO entries VALUES ('x', 'int', 1)");
        SqliteStore store;
        EXPECT_FALSE(store.Open(dir.Path()));
        EXPECT_EQ(store.Problem(), "it is locked by another program");
        // Drops the row as well as the lock, so the last opening finds the store as it was.
        other.Exec("ROLLBACK");
    }
    SqliteStore afterwards;
    EXPECT_TRUE(afterwards.Open(dir.Path())) << "the game that had it has gone";
    // A refused opening is told through the return value and Problem() and leaves no entry in the
    // log.
    EXPECT_TRUE(log.Entries().empty());
}

}  // namespace
