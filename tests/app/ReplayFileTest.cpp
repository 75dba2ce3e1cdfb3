// Replay files: what a run fed comes back exactly, and a damaged file is refused with its line.
#include <gtest/gtest.h>

#include <fstream>

#include "app/headless/ReplayFile.h"
#include "support/TempDir.h"

namespace {

class ReplayFileTest : public ::testing::Test {
protected:
    std::filesystem::path Write(const std::string& text) {
        const auto file = dir.Path() / "run.replay";
        std::ofstream(file) << text;
        return file;
    }
    TempDir dir;
};

TEST_F(ReplayFileTest, FramesSeedAndProgressComeBackExactly) {
    ReplayFile original;
    original.dataVersion = "0123456789abcdef";
    original.seed = 18446744073709551615ull;
    original.progress = {{"IsTutorialDone", 1}, {"CurrentLevelLogicalIndex", 7}};
    const float odd = 1.0f / 60.0f;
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

}  // namespace
