// The executable in a window where there is a display, and headless where asked or where there is
// none.
#include <gtest/gtest.h>

#include <string>

#include "support/CommandRun.h"
#include "support/TempDir.h"

namespace {

class AppRun : public ::testing::Test {
protected:
    std::string App() const { return std::string(BR_APP_PATH) + " --data-dir " + dir.Path().string(); }
    TempDir dir;
};

// Where a display exists the bot plays in a window for someone to watch; --headless keeps it out
// of sight, and without a display it plays headless as before.
TEST_F(AppRun, UnderAVirtualDisplayTheBotPlaysInAWindowUnlessHeadless) {
    if (RunCommand("command -v xvfb-run").exitCode != 0) GTEST_SKIP() << "xvfb-run is not installed";
    const std::string display = "xvfb-run -a -s '-screen 0 1280x720x24' ";
    const std::string noDisplay = "env -u DISPLAY -u WAYLAND_DISPLAY ";
    const struct {
        std::string prefix, arguments, says;
    } runs[] = {
        {display, " --autoplay --frames 30", "window closed after 30 frames"},
        {display, " --headless --autoplay --frames 30", "ran 30 frames headless"},
        {noDisplay, " --autoplay --frames 30", "ran 30 frames headless"},
    };
    for (const auto& r : runs) {
        const CommandResult run = RunCommand(r.prefix + App() + r.arguments);
        EXPECT_EQ(run.exitCode, 0) << r.prefix << r.arguments << "\n" << run.output;
        EXPECT_TRUE(run.Says(r.says)) << r.prefix << r.arguments << "\n" << run.output;
    }
}

TEST_F(AppRun, UnderAVirtualDisplayItOpensAWindow) {
    if (RunCommand("command -v xvfb-run").exitCode != 0) GTEST_SKIP() << "xvfb-run is not installed";
    const CommandResult run = RunCommand("xvfb-run -a -s '-screen 0 1280x720x24' " + App() + " --frames 10");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("window closed after 10 frames"), std::string::npos) << run.output;
}

}  // namespace
