// --screenshot FILE: the executable writes a PNG of its window after the frames asked for.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/CommandRun.h"
#include "support/TempDir.h"
#include "support/XvfbDisplay.h"

namespace {

// The user data goes into a subfolder of the temp directory, apart from the pictures the tests
// write beside it.
class ScreenshotOption : public ::testing::Test {
protected:
    std::string App() const { return std::string(BR_APP_PATH) + " --data-dir " + (dir / "user").string(); }
    TempDir dir;
};

TEST_F(ScreenshotOption, TheWindowIsWrittenAsAPngAfterTheLastFrame) {
    XvfbDisplay display("1280x720x24");
    if (!display.Running()) GTEST_SKIP() << display.Why();
    const std::filesystem::path shot = dir / "shot.png";
    const CommandResult run = RunCommand(App() + " --frames 5 --screenshot " + shot.string());
    // Fatal, as are the checks for the file, because the reads below make sense only once the
    // picture exists.
    ASSERT_EQ(run.exitCode, 0) << run.output;
    ASSERT_TRUE(std::filesystem::exists(shot)) << run.output;
    std::ifstream in(shot, std::ios::binary);
    char magic[8] = {};
    in.read(magic, 8);
    // A PNG opens with the byte 0x89 and then the letters "PNG", so bytes 1 to 3 are compared.
    EXPECT_EQ(std::string(magic + 1, 3), "PNG");
    EXPECT_GT(std::filesystem::file_size(shot), 1000u);
}

// Needs no virtual display, since --headless is given, and so is not skipped where Xvfb is
// missing.
TEST_F(ScreenshotOption, WithoutAWindowItIsRefused) {
    const std::filesystem::path shot = dir / "shot.png";
    const CommandResult run = RunCommand(App() + " --headless --frames 5 --screenshot " + shot.string());
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_TRUE(run.Says("--screenshot needs a window")) << run.output;
    EXPECT_FALSE(std::filesystem::exists(shot));
}

// The folders in the path don't exist, so the write has to fail, and the run must report it in its
// exit code as well as in its output.
TEST_F(ScreenshotOption, AFileThatCannotBeWrittenFailsTheRun) {
    XvfbDisplay display("1280x720x24");
    if (!display.Running()) GTEST_SKIP() << display.Why();
    const CommandResult run =
        RunCommand(App() + " --frames 2 --screenshot " + (dir / "no/such/folder/x.png").string());
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_TRUE(run.Says("cannot write the screenshot")) << run.output;
}

}  // namespace
