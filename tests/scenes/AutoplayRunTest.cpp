// The real executable played by the bot from a fresh start: the tutorial and five levels without
// an error, the progress kept in the data folder, and a second run that goes on from there.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>

#include "platform/Store.h"
#include "runtime/core/Host.h"
#include "support/CommandRun.h"
#include "support/TempDir.h"

namespace {

struct Progress {
    int tutorialDone, level, hat, hatPercent;
};

Progress StoredProgress(const std::filesystem::path& dir) {
    HostOptions options;
    options.dataDirectory = dir;
    Host host(options);
    return {Store::GetInt("IsTutorialDone", 0), Store::GetInt("CurrentLevelLogicalIndex", 0),
            Store::GetInt("CurHatIndex", 0), Store::GetInt("NextHatProgressPercent", 0)};
}

std::vector<int> LevelsPlayed(const std::string& output) {
    std::vector<int> levels;
    const std::regex line(
        R"((tutorial|level (\d+)): (won|lost), (rank \d+|died), fat [0-9.]+ kg, [0-9.]+ s)");
    for (std::sregex_iterator it(output.begin(), output.end(), line), end; it != end; ++it)
        levels.push_back((*it)[1] == "tutorial" ? 0 : std::stoi((*it)[2]));
    return levels;
}

TEST(AutoplayRun, TheBotPassesTheTutorialPlaysFiveLevelsAndTheNextRunGoesOn) {
    TempDir dir;
    const std::string run =
        std::string(BR_APP_PATH) + " --headless --autoplay --seed 3 --data-dir " + dir.Path().string();
    const CommandResult first = RunCommand(run + " --levels 6");
    ASSERT_EQ(first.exitCode, 0) << first.output;
    EXPECT_FALSE(first.Says("error")) << first.output;
    const std::vector<int> played = LevelsPlayed(first.output);
    ASSERT_EQ(played.size(), 6u) << first.output;
    EXPECT_EQ(played.front(), 0) << "a fresh start plays the tutorial";
    EXPECT_TRUE(first.Says("tutorial: won")) << first.output;
    EXPECT_TRUE(first.Says("total: 6 levels")) << first.output;

    const Progress kept = StoredProgress(dir.Path());
    EXPECT_EQ(kept.tutorialDone, 1);
    EXPECT_GE(kept.level, played.back()) << "the level reached is stored";
    EXPECT_TRUE(kept.hat > 0 || kept.hatPercent > 0) << "wins filled the hat progress";

    const CommandResult second = RunCommand(run + " --levels 1");
    ASSERT_EQ(second.exitCode, 0) << second.output;
    const std::vector<int> next = LevelsPlayed(second.output);
    ASSERT_EQ(next.size(), 1u) << second.output;
    EXPECT_EQ(next.front(), kept.level) << "the second run goes on where the first one stopped";
}

// With the output sent to a file, as a script keeps it: the progress lines of each level come
// before that level's result, the totals and where the player ended (asked for with --verbose)
// after all of them, and the frame count last.
TEST(AutoplayRun, TheReportKeepsItsOrderInAFileAndEndsWithThePlayersPlaceOnlyWhenVerbose) {
    TempDir dir;
    const std::string run =
        std::string(BR_APP_PATH) + " --headless --autoplay --seed 5 --data-dir " + (dir / "user").string();
    const std::filesystem::path log = dir / "log.txt";
    ASSERT_EQ(RunCommand(run + " --levels 2 --verbose > " + log.string() + " 2>&1").exitCode, 0);
    std::ifstream in(log);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    const std::string all = [&] {
        std::ostringstream text;
        for (const std::string& line : lines) text << line << "\n";
        return text.str();
    }();
    ASSERT_GE(lines.size(), 5u) << all;

    const std::regex progress(R"(  \.\.\. (tutorial|level \d+), \d+ s in, fat [0-9.]+ kg, (rank \d+|died))");
    const std::regex decided(R"((tutorial|level \d+): (won|lost), .*)");
    std::vector<std::string> progressOf;  // the levels of the progress lines since the last result
    int results = 0;
    size_t totals = lines.size(), end = lines.size(), ran = lines.size();
    for (size_t i = 0; i < lines.size(); ++i) {
        std::smatch m;
        if (std::regex_match(lines[i], m, progress)) {
            EXPECT_LT(results, 2) << "progress after the last result: " << all;
            progressOf.push_back(m[1]);
        } else if (std::regex_match(lines[i], m, decided)) {
            for (const std::string& level : progressOf) EXPECT_EQ(level, m[1]) << all;
            progressOf.clear();
            ++results;
        } else if (lines[i].starts_with("total: ")) {
            totals = i;
        } else if (lines[i].starts_with("end: player at ")) {
            end = i;
        } else if (lines[i].starts_with("belly-rumble: ran ")) {
            ran = i;
        }
    }
    EXPECT_EQ(results, 2) << all;
    EXPECT_LT(totals, end) << all;
    EXPECT_LT(end, ran) << all;
    EXPECT_EQ(ran, lines.size() - 1) << all;

    const CommandResult quiet = RunCommand(run + " --frames 30");
    ASSERT_EQ(quiet.exitCode, 0) << quiet.output;
    EXPECT_TRUE(quiet.Says("total: ")) << quiet.output;
    EXPECT_FALSE(quiet.Says("end: ")) << quiet.output;
}

// --level starts where it says whatever the folder holds: the tutorial counts as passed from level 1.
TEST(AutoplayRun, ARunStartsAtTheLevelItIsGiven) {
    const struct {
        const char* arguments;
        int level;
    } cases[] = {{"--level 5", 5}, {"--level 1", 1}, {"--level 0", 0}};
    TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        const CommandResult run =
            RunCommand(std::string(BR_APP_PATH) + " --headless --autoplay --seed 2 --levels 1 " +
                       c.arguments + " --data-dir " + dir.Path().string());
        ASSERT_EQ(run.exitCode, 0) << run.output;
        const std::vector<int> played = LevelsPlayed(run.output);
        ASSERT_EQ(played.size(), 1u) << run.output;
        EXPECT_EQ(played.front(), c.level);
        EXPECT_GE(StoredProgress(dir.Path()).level, c.level);
        if (c.level > 0) {
            EXPECT_EQ(StoredProgress(dir.Path()).tutorialDone, 1);
        }
    }
}

}  // namespace
