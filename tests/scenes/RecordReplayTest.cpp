// Runs of the real executable with the bot: a seed gives the same run twice, a recorded run plays
// back the same, and a recording refuses to play on other game data.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "support/CommandRun.h"
#include "support/TempDir.h"

namespace {

class RecordReplay : public ::testing::Test {
protected:
    // The run's report: the level lines, the totals and where the player ended.
    static std::string Report(const CommandResult& run) {
        std::string lines;
        std::istringstream in(run.output);
        for (std::string line; std::getline(in, line);)
            if (line.starts_with("tutorial: ") || line.starts_with("level ") || line.starts_with("total:") ||
                line.starts_with("end:"))
                lines += line + "\n";
        return lines;
    }
    CommandResult Play(const std::string& arguments, const std::string& userDir) const {
        return RunCommand(std::string(BR_APP_PATH) + " --headless --verbose --game-data " + data.string() +
                          " --data-dir " + (dir / userDir).string() + " " + arguments);
    }
    void SetUp() override {
        std::filesystem::copy(BR_DATA_DIR, data, std::filesystem::copy_options::recursive);
    }
    TempDir dir;
    std::filesystem::path data = dir / "data";
    const std::string replay = (dir / "run.replay").string();
};

// From a fresh start: the tutorial and the first level, in the same order and with the same
// results, fat and times.
TEST_F(RecordReplay, ASeedGivesTheSameRunAndARecordingPlaysBackTheSame) {
    const CommandResult first = Play("--autoplay --levels 2 --seed 7 --record " + replay, "a");
    ASSERT_EQ(first.exitCode, 0) << first.output;
    ASSERT_TRUE(first.Says("tutorial: ") && first.Says("level 1: ") && first.Says("end: ")) << first.output;
    const CommandResult second = Play("--autoplay --levels 2 --seed 7", "b");
    EXPECT_EQ(Report(second), Report(first));
    const CommandResult replayed = RunCommand(std::string(BR_APP_PATH) + " --verbose --game-data " +
                                              data.string() + " --replay " + replay);
    ASSERT_EQ(replayed.exitCode, 0) << replayed.output;
    EXPECT_EQ(Report(replayed), Report(first));
}

TEST_F(RecordReplay, ARecordingOfOtherGameDataSaysSoAndDoesNotPlay) {
    ASSERT_EQ(Play("--autoplay --frames 30 --record " + replay, "a").exitCode, 0);
    std::ofstream(data / "scenes" / "Level.yaml", std::ios::app) << "# a designer's change\n";
    const CommandResult replayed =
        RunCommand(std::string(BR_APP_PATH) + " --game-data " + data.string() + " --replay " + replay);
    EXPECT_EQ(replayed.exitCode, 1) << replayed.output;
    EXPECT_TRUE(replayed.Says("recorded with game data version")) << replayed.output;
    EXPECT_FALSE(replayed.Says("ran ")) << replayed.output;
}

}  // namespace
