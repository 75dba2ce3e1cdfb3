// A run that cannot be what the player asked for ends at once, says why, and exits non-zero:
// game data that does not build, and a data folder where progress cannot be kept.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/CommandRun.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

class StartUpFailure : public ::testing::Test {
protected:
    static void Write(const fs::path& path, const std::string& text) {
        fs::create_directories(path.parent_path());
        std::ofstream(path) << text;
    }
    // The executable with its own game data and data folder.
    CommandResult Run(const std::string& arguments) const {
        return RunCommand(std::string(BR_APP_PATH) + " --headless --game-data '" + (dir / "game").string() +
                          "' " + arguments);
    }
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
        Write(dir / "in-the-way", "a file where the data folder should be");
    }
    std::string Blocked() const {
        return " --data-dir '" + (dir / "in-the-way" / "belly-rumble").string() + "'";
    }
};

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
    EXPECT_EQ(run.output.find("progress is not saved", said + 1), std::string::npos)
        << "said once: " << run.output;
    EXPECT_EQ(run.output.find("store:"), std::string::npos) << "no store noise: " << run.output;
}

TEST_F(UnusableDataFolder, NoSaveLeavesAUsableFolderUntouched) {
    const CommandResult run = Run("--frames 5 --no-save" + DataDir());
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_FALSE(fs::exists(dir / "user")) << "nothing is created for a run that saves nothing";
}

}  // namespace
