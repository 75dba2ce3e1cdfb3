// Replay files: what a run fed comes back exactly, and a damaged file is refused with its line.
#include <gtest/gtest.h>

#include <fstream>

#include "app/headless/ReplayFile.h"
#include "support/TempDir.h"

namespace {

// Each test gets a fresh TempDir, so the replay files of two tests never meet.
class ReplayFileTest : public ::testing::Test {
protected:
    // The stream is a temporary, so the text is flushed and the file closed at the end of that
    // statement, before the path is returned. A second call truncates the same file, which lets a
    // table of cases reuse one name and expect errors that begin with it.
    std::filesystem::path Write(const std::string& text) {
        const auto file = dir.Path() / "run.replay";
        std::ofstream(file) << text;
        return file;
    }
    TempDir dir;
};

// Saves a run made to be hard to write as text and loads it into an empty ReplayFile, then
// compares field by field. The comparisons are exact, with no tolerance for floats.
TEST_F(ReplayFileTest, FramesSeedAndProgressComeBackExactly) {
    ReplayFile original;
    original.dataVersion = "0123456789abcdef";
    // This is 2^64 - 1, the largest 64-bit unsigned value, so a detour through a signed integer or
    // a double would change it.
    original.seed = 18446744073709551615ull;
    original.progress = {{"IsTutorialDone", 1}, {"CurrentLevelLogicalIndex", 7}};
    // A sixtieth of a second has no exact decimal or binary form, so the file has to carry enough
    // digits to give back the same float.
    const float odd = 1.0f / 60.0f;
    // The order matters: three equal quiet frames that can share a line, one of another length
    // that must not join them, frames with input, and a quiet frame at the end that must not be
    // lost.
    original.frames = {
        {odd, {}},
        {odd, {}},
        {odd, {}},
        {0.02f, {}},
        {odd, {InputOp::ScreenSize(1280, 720)}},
        {odd, {InputOp::Down(0, {640.123f, 216.0f}), InputOp::Pressed(Key::Space)}},
        {odd, {InputOp::Move(0, {1e-7f, 719.99994f}), InputOp::Up(1, {3, 4}), InputOp::Released(Key::Space)}},
        {odd, {}}};
    const auto file = dir.Path() / "run.replay";
    std::string error;
    ASSERT_TRUE(original.Save(file, error)) << error;
    ReplayFile loaded;
    ASSERT_TRUE(ReplayFile::Load(file, loaded, error)) << error;
    EXPECT_EQ(loaded.dataVersion, original.dataVersion);
    EXPECT_EQ(loaded.seed, original.seed);
    EXPECT_EQ(loaded.progress, original.progress);
    EXPECT_EQ(loaded.frames, original.frames);
    EXPECT_LT(std::filesystem::file_size(file), 400u) << "quiet frames of one length share a line";
}

TEST_F(ReplayFileTest, ADamagedFileIsRefusedNamingItsLine) {
    const std::string head = "belly-rumble replay 1\ndata abc\nseed 4\nframes\n";
    struct Case {
        std::string text;
        int line;
    };
    const Case cases[] = {
        {"belly-rumble replay 9\n", 1},
        {"belly-rumble replay 1\ndata abc\nseed -4\nframes\n", 3},
        {"belly-rumble replay 1\ndata abc\nframes\n1 0.1\n", 4},    // no seed
        {"belly-rumble replay 1\ndata abc\nlevel 3\nframes\n", 3},  // an unknown header
        {head + "1 0.0166\n2 x\n", 6},                              // a frame time that is no number
        {head + "1 -0.5\n", 5},                                     // a negative frame time
        {head + "1 nan\n", 5},                                      // not a number
        {head + "2 0.1 D 0 1 2\n", 5},                              // input can't repeat
        {head + "1 0.1 D 0 1\n", 5},                                // a finger without its y
        {head + "1 0.1 K Banana\n", 5},                             // an unknown key
        {head + "1 0.1 S 0 720\n", 5},                              // a screen without width
        {head + "1 0.1 Q 1\n", 5},                                  // an unknown op
        {head + "99999999999 0.1\n", 5},                            // a count out of range
        {head + "2000000000 0.1\n", 5},                             // more frames than a day
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ReplayFile loaded;
        std::string error;
        EXPECT_FALSE(ReplayFile::Load(Write(c.text), loaded, error));
        EXPECT_NE(error.find("run.replay:" + std::to_string(c.line) + ":"), std::string::npos) << error;
    }
}

// A replay comes from outside: values no run could have fed are refused before anything plays,
// naming the line and what is wrong, while the edges a real run reaches still load.
TEST_F(ReplayFileTest, ValuesNoRunCouldFeedAreRefusedNamingTheirLine) {
    const std::string head = "belly-rumble replay 1\ndata abc\nseed 4\n";
    const std::string frames = head + "frames\n";
    struct Case {
        std::string text;
        std::string says;
    };
    // Each text breaks one bound, and the expected words start at the colon before the line
    // number. The data case is five bytes over the limit, since "data " comes on top of
    // MaxLineLength characters. The last case has no newline at all, so only the length can stop
    // the read.
    const Case refused[] = {
        {frames + "1 030166666675\n", ":5: a frame time of 030166666675 s, outside 0 to 0.100000001 s"},
        {frames + "1 0.25\n", ":5: a frame time of 0.25 s"},
        {frames + "1 inf\n", ":5: a frame time of inf s"},
        {frames + "1 0.01 D 0 nan 3\n", ":5: a touch that is not a number or far off any screen"},
        {frames + "1 0.01 M 0 3 -inf\n", ":5: a touch that is not a number"},
        {frames + "1 0.01 U 0 1e30 3\n", ":5: a touch that is not a number or far off any screen"},
        {frames + "1 0.01 S 2147483647 720\n", ":5: a screen larger than 16384 pixels"},
        {frames + "1 0.01 S 1280 2147483647\n", ":5: a screen larger than 16384 pixels"},
        {head + "progress CurrentLevelLogicalIndex 2147483647\nframes\n",
         ":4: progress CurrentLevelLogicalIndex outside 0 to 1000000"},
        {head + "progress NextHatProgressPercent 101\nframes\n",
         ":4: progress NextHatProgressPercent outside 0 to 100"},
        {head + "progress CurHatIndex -1\nframes\n", ":4: progress CurHatIndex outside 0 to 1000000"},
        {head + "progress IsTutorialDone 2\nframes\n", ":4: progress IsTutorialDone outside 0 to 1"},
        {head + "progress Coins 5\nframes\n", ":4: progress of an unknown key"},
        {head + "data " + std::string(ReplayFile::MaxLineLength, 'x') + "\nframes\n",
         ":4: a line longer than 65536 bytes"},
        {frames + "1 0.01" + std::string(ReplayFile::MaxLineLength, ' ') + "\n", ":5: a line longer than"},
        {std::string(ReplayFile::MaxLineLength + 1, '\0'), ":1: a line longer than"},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.says);
        ReplayFile loaded;
        std::string error;
        EXPECT_FALSE(ReplayFile::Load(Write(c.text), loaded, error));
        EXPECT_NE(error.find("run.replay" + c.says), std::string::npos) << error;
    }
    // The values here sit on their bounds. "data " and MaxLineLength - 5 characters make a line of
    // exactly the longest length, the frame times are the largest and zero, and the last line has
    // no newline. A check that refuses the bound itself fails here.
    const std::string edges =
        head + "data " + std::string(ReplayFile::MaxLineLength - 5, 'v') + "\n" +
        "progress NextHatProgressPercent 100\nprogress CurrentLevelLogicalIndex 1000000\n" +
        "frames\n1 0.100000001 S 16384 16384\n1 0 D 0 -65536 65536\n1 0.01 U 0 -20 0";
    ReplayFile loaded;
    std::string error;
    EXPECT_TRUE(ReplayFile::Load(Write(edges), loaded, error)) << error;
    // Three frame lines with a count of 1 each give three frames.
    EXPECT_EQ(loaded.frames.size(), 3u);
}

// The header is read with a bound too: an endless file says so at once.
TEST_F(ReplayFileTest, AnEndlessFileIsRefusedAtItsFirstLine) {
    ReplayFile loaded;
    std::string error;
    // The device gives zero bytes without end and never a newline, so a read that waits for the
    // end of the line would not return.
    EXPECT_FALSE(ReplayFile::Load("/dev/zero", loaded, error));
    EXPECT_EQ(error, "/dev/zero:1: a line longer than 65536 bytes");
}

}  // namespace
