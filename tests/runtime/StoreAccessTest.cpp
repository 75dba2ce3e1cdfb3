// A healthy store that the game may not write, or may not read, keeps the player's progress: it is
// never moved aside, never changed; opened for saving it is refused with the reason, and opened
// for reading only it is read where it can be. Permissions only hold for a user without root's
// powers, so those cases run as one.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "StoreFiles.h"
#include "runtime/log/LogCapture.h"
#include "runtime/store/SqliteStore.h"
#include "support/PlainUser.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

constexpr int SavedHat = 3;

// A store the player has played with: a hat and a tutorial passed.
void SaveProgress(const fs::path& dir) {
    SqliteStore store;
    store.Open(dir);
    store.SetInt("CurHatIndex", SavedHat);
    store.SetInt("IsTutorialDone", 1);
}

// What opening the store in `dir` looked like, in one line a test can compare whole.
std::string OpenAndLook(const fs::path& dir, SqliteStore::Access access = SqliteStore::Access::ReadWrite) {
    LogCapture log;
    SqliteStore store;
    const bool open = store.Open(dir, access);
    const int hat = store.GetInt("CurHatIndex", 0);
    const bool saved = store.SetInt("CurHatIndex", SavedHat + 1);
    const bool refusalLogged = log.Contains(LogLevel::Error, "'CurHatIndex' not saved");
    return "open=" + std::to_string(open) + " writable=" + std::to_string(store.IsWritable()) +
           " hat=" + std::to_string(hat) + " saved=" + std::to_string(saved) +
           " refusalLogged=" + std::to_string(refusalLogged) + " problem=" + store.Problem();
}

constexpr const char* ReadsTheHat = "open=1 writable=0 hat=3 saved=0 refusalLogged=0 problem=";

// Opened for saving, then for reading only.
std::string OpenBothWays(const fs::path& dir) {
    return OpenAndLook(dir) + " | " + OpenAndLook(dir, SqliteStore::Access::ReadOnly);
}

struct Lock {
    const char* label;
    void (*prepare)(const fs::path& dir);  // run as the plain user, on a store with progress in it
    const char* seen;                      // what OpenAndLook then sees
};

void WriteProtectFile(const fs::path& dir) {
    chmod((dir / "store.sqlite3").c_str(), 0444);
}

// A file last written with the rollback journal, as older stores were.
void WriteProtectRollbackJournalFile(const fs::path& dir) {
    {
        RawDb raw(dir / "store.sqlite3");
        raw.Exec("PRAGMA journal_mode = DELETE");
    }
    WriteProtectFile(dir);
}

void HideFile(const fs::path& dir) {
    chmod((dir / "store.sqlite3").c_str(), 0);
}

void WriteProtectFolder(const fs::path& dir) {
    chmod(dir.c_str(), 0555);
}

class LockedStoreTest : public testing::TestWithParam<Lock> {
protected:
    void SetUp() override {
        if (const std::string why = PlainUser::Unavailable(); !why.empty()) GTEST_SKIP() << why;
        PlainUser::Own(_dir.Path());
    }
    void TearDown() override { chmod(_dir.Path().c_str(), 0755); }  // so the folder can be removed

    TempDir _dir;
};

TEST_P(LockedStoreTest, KeepsTheFileAndItsProgress) {
    const std::string expected = GetParam().seen;
    const std::string seenReadOnly = expected.ends_with("| ") ? expected + ReadsTheHat : expected;
    const fs::path dir = _dir.Path();
    std::string bytesBefore;
    const std::string seen = PlainUser::Run([&] {
        SaveProgress(dir);
        bytesBefore = ReadBytes(dir / "store.sqlite3");  // only the child's copy changes here
        GetParam().prepare(dir);
        return OpenBothWays(dir);
    });
    EXPECT_EQ(seen, seenReadOnly);
    ASSERT_TRUE(fs::is_regular_file(dir / "store.sqlite3")) << "the store was moved";
    EXPECT_TRUE(AsideFiles(dir).empty());
    chmod((dir / "store.sqlite3").c_str(), 0644);
    SqliteStore after;
    ASSERT_TRUE(after.Open(dir));
    EXPECT_EQ(after.GetInt("CurHatIndex", 0), SavedHat) << "the progress was lost";
}

// For saving, each is refused with its reason. For reading only, a readable store shows the
// progress and refuses writes quietly.
constexpr Lock Locks[] = {
    {"WriteProtectedFile", WriteProtectFile,
     "open=0 writable=0 hat=0 saved=0 refusalLogged=1 problem=the file is write-protected | "},
    {"WriteProtectedFileWithRollbackJournal", WriteProtectRollbackJournalFile,
     "open=0 writable=0 hat=0 saved=0 refusalLogged=1 problem=the file is write-protected | "},
    {"UnreadableFile", HideFile,
     "open=0 writable=0 hat=0 saved=0 refusalLogged=1 problem=the file cannot be read | "
     "open=0 writable=0 hat=0 saved=0 refusalLogged=0 problem=the file cannot be read"},
    {"WriteProtectedFolder", WriteProtectFolder,
     "open=0 writable=0 hat=0 saved=0 refusalLogged=1 problem=the folder is write-protected | "},
};

INSTANTIATE_TEST_SUITE_P(, LockedStoreTest, testing::ValuesIn(Locks),
                         [](const testing::TestParamInfo<Lock>& lock) {
                             return std::string(lock.param.label);
                         });

// Playing without saving reads what there is and changes nothing, not even by creating files.
TEST(StoreWithoutSavingTest, ReadsTheProgressAndRefusesWritesQuietly) {
    const TempDir dir;
    SaveProgress(dir.Path());
    const std::string bytes = ReadBytes(dir / "store.sqlite3");
    EXPECT_EQ(OpenAndLook(dir.Path(), SqliteStore::Access::ReadOnly), ReadsTheHat);
    EXPECT_TRUE(ReadBytes(dir / "store.sqlite3") == bytes);
}

TEST(StoreWithoutSavingTest, CreatesNothingWhereThereIsNoStore) {
    const TempDir dir;
    const fs::path missing = dir / "not-yet";
    EXPECT_EQ(OpenAndLook(missing, SqliteStore::Access::ReadOnly),
              "open=0 writable=0 hat=0 saved=0 refusalLogged=0 problem=");
    EXPECT_FALSE(fs::exists(missing));
}

}  // namespace
