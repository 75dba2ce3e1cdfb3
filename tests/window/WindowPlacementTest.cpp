// Where the window opens: inside the display's usable area, in the display's shape unless a size
// is asked for, shrunk (keeping its shape) where the asked size does not fit; the executable's
// --window chooses the size.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "WindowFixture.h"
#include "platform/Screen.h"
#include "support/CommandRun.h"
#include "support/ParamNames.h"
#include "support/TempDir.h"

namespace {

// Two table-driven suites check the size of the window. The first opens it in-process through the
// WindowTest fixture and compares its rectangle, the game's Screen and a captured frame with the
// row; the second runs the built executable under xvfb-run and reads the size back from the header
// of its screenshot. Every row names its own display, so an expected size holds only for that
// screen.
struct Placement {
    const char* label;
    const char* screen;           // the virtual display
    int askedWidth, askedHeight;  // 0: the default
    // A shrunk size takes the smaller of the two ratios for both sides: 720x1280 on 540x900 gives
    // min(0.75, 0.703), so 506x900; 2000x1000 on 1280x720 gives 0.64, so 1280x640.
    int width, height;            // the window that opens
};

// clang-format off
constexpr Placement Placements[] = {
    {"WideDisplayTakesTheWideDefault", "1280x720x24", 0, 0, 1280, 720},
    {"TallPhoneDisplayTakesTheTallDefault", "720x1280x24", 0, 0, 720, 1280},
    {"ASmallerTallDisplayShrinksItKeepingItsShape", "540x900x24", 0, 0, 506, 900},
    {"AnAskedSizeThatFitsIsKept", "1280x720x24", 360, 640, 360, 640},
    {"AnAskedSizeTooWideIsShrunkToTheDisplay", "1280x720x24", 2000, 1000, 1280, 640},
    {"AnAskedWideSizeOnATallDisplayIsShrunkToItsWidth", "720x1280x24", 1280, 720, 720, 405},
};
// clang-format on

class WindowPlacement : public WindowTest, public ::testing::WithParamInterface<Placement> {
protected:
    // GetParam() is static, so it can be read here before the WithParamInterface base is
    // constructed.
    WindowPlacement()
        : WindowTest({GetParam().label, GetParam().askedWidth, GetParam().askedHeight, GetParam().screen}) {}
};

TEST_P(WindowPlacement, OpensInsideTheDisplaysUsableArea) {
    const Placement& p = GetParam();
    Build(JoystickAreaYaml());
    // A fatal failure inside Open returns only from Open; the macro stops the test before window
    // is used.
    ASSERT_NO_FATAL_FAILURE(Open(p.askedWidth, p.askedHeight));
    Frames(1);
    const SDL_Rect at = window->Placement();
    const SDL_Rect usable = window->UsableArea();
    EXPECT_EQ(at.w, p.width);
    EXPECT_EQ(at.h, p.height);
    EXPECT_GE(at.x, usable.x);
    EXPECT_GE(at.y, usable.y);
    // x + w is one past the last column, so a window that exactly fills the area passes.
    EXPECT_LE(at.x + at.w, usable.x + usable.w);
    EXPECT_LE(at.y + at.h, usable.y + usable.h);
    EXPECT_EQ(Screen::Width(), p.width) << "the game's screen is the window";
    EXPECT_EQ(Screen::Height(), p.height);
    const FrameCapture frame = window->Capture();
    EXPECT_EQ(frame.width, p.width);
    EXPECT_EQ(frame.height, p.height);
}

INSTANTIATE_TEST_SUITE_P(, WindowPlacement, ::testing::ValuesIn(Placements), LabelName());

// A PNG's size, from its header.
std::pair<int, int> PngSize(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    // Zeroed, so a missing file reads as 0x0 and fails the comparison.
    unsigned char header[24] = {};
    in.read(reinterpret_cast<char*>(header), sizeof header);
    // PNG integers are big-endian, with width at byte 16 and height at 20: 00 00 05 00 is 5 << 8 =
    // 1280.
    const auto big = [&](int at) {
        return header[at] << 24 | header[at + 1] << 16 | header[at + 2] << 8 | header[at + 3];
    };
    return {big(16), big(20)};
}

struct WindowRunCase {
    const char* label;
    const char* screen;
    // Pasted unquoted into the shell command; empty asks for no size.
    const char* arguments;
    int width, height;
};

constexpr WindowRunCase WindowRuns[] = {
    {"PhoneDisplay", "720x1280x24", "", 720, 1280},
    {"WideDisplay", "1280x720x24", "", 1280, 720},
    {"AskedTallOnAWideDisplay", "1280x720x24", "--window 405x720", 405, 720},
};

class WindowSizeRun : public ::testing::TestWithParam<WindowRunCase> {};

TEST_P(WindowSizeRun, TheExecutablesWindowFitsItsDisplay) {
    if (RunCommand("command -v xvfb-run").exitCode != 0) GTEST_SKIP() << "xvfb-run is not installed";
    const WindowRunCase& c = GetParam();
    TempDir dir;
    const std::filesystem::path shot = dir / "shot.png";
    // -a picks a free display number; the inner quotes keep the -screen setting one argument.
    const CommandResult run = RunCommand("xvfb-run -a -s '-screen 0 " + std::string(c.screen) + "' " +
                                         BR_APP_PATH + " --data-dir " + (dir / "user").string() +
                                         " --frames 20 " + c.arguments + " --screenshot " + shot.string());
    // Checked first, since a failed run may leave no screenshot to measure.
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(PngSize(shot), std::make_pair(c.width, c.height)) << run.output;
}

INSTANTIATE_TEST_SUITE_P(, WindowSizeRun, ::testing::ValuesIn(WindowRuns), LabelName());

}  // namespace
