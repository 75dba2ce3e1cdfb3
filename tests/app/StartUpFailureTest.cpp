// A run that cannot be what the player asked for ends at once, says why, and exits non-zero:
// game data that does not build, and a data folder or store where progress cannot be kept.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "runtime/store/SqliteStore.h"
#include "support/CommandRun.h"
#include "support/PlainUser.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

class StartUpFailure : public ::testing::Test {
protected:
    // Makes the parent folders first, as opening a file does not create them. The temporary stream
    // closes the file before the game is started.
    static void Write(const fs::path& path, const std::string& text) {
        fs::create_directories(path.parent_path());
        std::ofstream(path) << text;
    }
    // The executable with its own game data and data folder.
    CommandResult Run(const std::string& arguments) const {
        // Adds no data folder itself, so each test chooses one through its arguments. The quotes
        // keep a path with spaces as one argument to the shell.
        return RunCommand(std::string(BR_APP_PATH) + " --headless --game-data '" + (dir / "game").string() +
                          "' " + arguments);
    }
    // Only names the folder and does not create it, which lets a test check whether the game did.
    std::string DataDir() const { return " --data-dir '" + (dir / "user").string() + "'"; }

    TempDir dir;
};

TEST_F(StartUpFailure, AMainSceneThatDoesNotBuildEndsTheRunWithItsErrors) {
    Write(dir / "game/scenes/Main.yaml",
          "scene: Main\nindex: 0\nobjects:\n"
          "  - name: GameManager\n"
          "    components: [{type: NoSuchManager}]\n"
          "  - name: Floor\n"
          "    scale: big\n");
    const CommandResult run = Run("--frames 60" + DataDir());
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_TRUE(
        run.Says("game/scenes/Main.yaml:5:25: Main/GameManager [NoSuchManager]: unknown component type"))
        << run.output;
    EXPECT_TRUE(run.Says("game/scenes/Main.yaml:7:12: Main/Floor [scale]")) << "every error: " << run.output;
    EXPECT_TRUE(run.Says("scene 'Main' could not be built")) << run.output;
    EXPECT_FALSE(run.Says("frames headless")) << run.output;
}

class UnusableDataFolder : public StartUpFailure {
protected:
    void SetUp() override {
        Write(dir / "game/scenes/Main.yaml", "scene: Main\nindex: 0\nobjects:\n  - name: GameManager\n");
        // A plain file stands where a parent folder is needed. No folder can be made below a file,
        // whatever rights the user has, so this works for root too.
        Write(dir / "in-the-way", "a file where the data folder should be");
    }
    std::string Blocked() const {
        return " --data-dir '" + (dir / "in-the-way" / "belly-rumble").string() + "'";
    }
};

// The scene is good here, so the data folder is the only reason to stop.
TEST_F(UnusableDataFolder, EndsTheRunWithAClearErrorThatOffersNoSave) {
    const CommandResult run = Run("--frames 5" + Blocked());
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_TRUE(run.Says("cannot keep progress in " + (dir / "in-the-way" / "belly-rumble").string()))
        << run.output;
    EXPECT_TRUE(run.Says("--no-save")) << run.output;
    EXPECT_FALSE(run.Says("frames headless")) << run.output;
}

TEST_F(UnusableDataFolder, WithNoSaveThePlayGoesOnAndSaysSoOnce) {
    const CommandResult run = Run("--frames 5 --no-save" + Blocked());
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(run.Says("ran 5 frames headless")) << run.output;
    const size_t said = run.output.find("progress is not saved");
    ASSERT_NE(said, std::string::npos) << run.output;
    // The second search starts one character after the first hit, so it finds a repeat but not the
    // same words again.
    EXPECT_EQ(run.output.find("progress is not saved", said + 1), std::string::npos)
        << "said once: " << run.output;
    EXPECT_EQ(run.output.find("store:"), std::string::npos) << "no store noise: " << run.output;
}

TEST_F(UnusableDataFolder, NoSaveLeavesAUsableFolderUntouched) {
    const CommandResult run = Run("--frames 5 --no-save" + DataDir());
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_FALSE(fs::exists(dir / "user")) << "nothing is created for a run that saves nothing";
}

// A store where this run's progress could not be kept: refused before anything is played, in one
// message with the file, the reason and the two ways on; with --no-save the run plays.
struct UnkeptStore {
    // Becomes the last part of the test's name, so it may hold only letters, digits and
    // underscores, and no two rows may share it.
    const char* name;
    // Done to a store holding progress; may hold something for the length of the run.
    std::shared_ptr<void> (*prepare)(const fs::path& userDir);
    // The exact words expected between the brackets of the message.
    const char* reason;
    // Put directly in front of the executable's path, so it must end with a separator, or be
    // empty.
    const char* limits;  // shell commands before the game starts
    bool asPlainUser;
};

// SetUp has left a real store under this name, so it is cleared away before a folder can take its
// place.
std::shared_ptr<void> FolderInItsPlace(const fs::path& user) {
    fs::remove_all(user);
    fs::create_directories(user / "store.sqlite3");
    return nullptr;
}

// Creating a table is what makes this a real database: SQLite writes nothing to a new file until
// something is stored in it.
std::shared_ptr<void> ForeignDatabase(const fs::path& user) {
    fs::remove_all(user);
    fs::create_directories(user);
    sqlite3* db = nullptr;
    sqlite3_open((user / "store.sqlite3").c_str(), &db);
    sqlite3_exec(db, "CREATE TABLE contacts (name TEXT)", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return nullptr;
}

std::shared_ptr<void> WriteProtected(const fs::path& user) {
    // Read-only for everyone, but root may write regardless, which is why this case runs as a
    // plain user.
    chmod((user / "store.sqlite3").c_str(), 0444);
    return nullptr;
}

// Another game on the same folder, running all along.
std::shared_ptr<void> InUse(const fs::path& user) {
    // The pointer returned as void still destroys a SqliteStore, so the store stays open for
    // exactly as long as the caller holds it.
    auto other = std::make_shared<SqliteStore>();
    other->Open(user);
    return other;
}

// For the case whose trouble comes from the shell's limits and not from the store.
std::shared_ptr<void> Untouched(const fs::path&) {
    return nullptr;
}

// The base is already a gtest fixture, so only the parameter interface is added; TestWithParam
// would bring in Test a second time.
class UnkeptStoreRun : public StartUpFailure, public ::testing::WithParamInterface<UnkeptStore> {
protected:
    void SetUp() override {
        if (GetParam().asPlainUser) {
            // Skipping in SetUp leaves it at once, and the test's body is not run.
            if (const std::string why = PlainUser::Unavailable(); !why.empty()) GTEST_SKIP() << why;
        }
        Write(dir / "game/scenes/Main.yaml", "scene: Main\nindex: 0\nobjects:\n  - name: GameManager\n");
        // Gives each case a working store with progress in it, which prepare then spoils. The
        // object is local to SetUp, so it is gone before the game starts.
        SqliteStore saved;
        ASSERT_TRUE(saved.Open(dir / "user"));
        saved.SetInt("CurrentLevelLogicalIndex", 3);
    }
    // The run in a shell with the case's limits, as the plain user where the case needs one.
    CommandResult RunLimited(const std::string& arguments) {
        const std::string command = std::string(GetParam().limits) + BR_APP_PATH +
                                    " --headless --game-data '" + (dir / "game").string() + "' " + arguments +
                                    DataDir();
        if (!GetParam().asPlainUser) return RunCommand(command);
        // Done on each run, after prepare, so the files made there also belong to the plain user.
        PlainUser::Own(dir.Path());
        CommandResult run;
        // Only text comes back from the plain user's run, so the exit code travels as the first
        // line, as in "1" followed by the game's output.
        run.output = PlainUser::Run([&] {
            const CommandResult inner = RunCommand(command);
            return std::to_string(inner.exitCode) + "\n" + inner.output;
        });
        const size_t end = run.output.find('\n');
        // Without a newline there is no code to read, and -1 matches neither of the expected
        // codes. The first line stays in the output, so checks must not rely on how the output
        // begins.
        run.exitCode = end == std::string::npos ? -1 : std::stoi(run.output.substr(0, end));
        return run;
    }
};

TEST_P(UnkeptStoreRun, EndsAtTheStartWithOneMessageUnlessNoSave) {
    // Held to the end of the test, so another game's open store is in the way of both runs below.
    const std::shared_ptr<void> held = GetParam().prepare(dir / "user");
    const CommandResult run = RunLimited("--frames 5");
    EXPECT_EQ(run.exitCode, 1) << run.output;
    const std::string message =
        "belly-rumble: cannot keep progress in " + (dir / "user/store.sqlite3").string() + " (" +
        GetParam().reason +
        "); choose another folder with --data-dir, or play without saving with --no-save\n";
    // The message must be the last thing printed, and the check after it rules out the store's own
    // complaint as a second one.
    EXPECT_TRUE(run.output.ends_with(message)) << run.output;
    EXPECT_EQ(run.output.find("store:"), std::string::npos) << "one message: " << run.output;
    EXPECT_FALSE(run.Says("frames headless")) << run.output;

    // Nothing is repaired in between: the same trouble must not matter once saving is turned off.
    const CommandResult unsaved = RunLimited("--frames 5 --no-save");
    EXPECT_EQ(unsaved.exitCode, 0) << unsaved.output;
    EXPECT_TRUE(unsaved.Says("ran 5 frames headless")) << unsaved.output;
}

// A full disk is a file size limit of 0 for the game: nothing it writes can grow.
constexpr const char* FullDisk = "trap '' XFSZ; ulimit -f 0; ";
// For FullDisk the trap ignores the signal sent for a write past the size limit, and the game
// inherits that. The write then fails with "File too large" instead of ending the process, so the
// game can report it.
const UnkeptStore UnkeptStores[] = {
    {"FolderInItsPlace", FolderInItsPlace, "it is a folder, not a file", "", false},
    {"ForeignDatabase", ForeignDatabase, "it is a database of another program", "", false},
    {"WriteProtectedFile", WriteProtected, "the file is write-protected", "", true},
    {"InUseByAnotherGame", InUse, "it is in use by another running game", "", false},
    {"FullDisk", Untouched, "disk I/O error: File too large", FullDisk, false},
};

// The prefix is left empty, and each case is named by its own field instead of its index.
INSTANTIATE_TEST_SUITE_P(, UnkeptStoreRun, ::testing::ValuesIn(UnkeptStores),
                         [](const ::testing::TestParamInfo<UnkeptStore>& store) {
                             return std::string(store.param.name);
                         });

}  // namespace
