// The executable itself, headless (its runs in a window are with the window tests).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/CommandRun.h"
#include "support/TempDir.h"

namespace {

class AppRun : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so each gets its own directory and the
    // progress kept by one run cannot reach another.
    std::string App() const { return std::string(BR_APP_PATH) + " --data-dir " + dir.Path().string(); }
    TempDir dir;
};

TEST_F(AppRun, HeadlessItRunsTheMainSceneAndKeepsItsProgressInTheDataDirectory) {
    const CommandResult run = RunCommand(App() + " --headless --frames 10");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("ran 10 frames headless"), std::string::npos) << run.output;
    // Checked after the process has ended, so the store must outlive the run.
    EXPECT_TRUE(std::filesystem::exists(dir.Path() / "store.sqlite3"));
}

TEST_F(AppRun, ABadOptionIsRefusedWithItsUsage) {
    // The option comes last on the line, which leaves it without a value.
    const CommandResult run = RunCommand(App() + " --frames");
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.output.find("usage:"), std::string::npos) << run.output;
}

}  // namespace
