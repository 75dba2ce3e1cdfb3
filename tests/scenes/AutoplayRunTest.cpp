// The real executable played by the bot from a fresh start: the tutorial and five levels without
// an error, the progress kept in the data folder, and a second run that goes on from there.
#include <gtest/gtest.h>

#include <regex>

#include "platform/Store.h"
#include "runtime/Host.h"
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
    const std::regex line(R"(level (\d+): (won|lost), rank \d+, fat [0-9.]+ kg, [0-9.]+ s)");
    for (std::sregex_iterator it(output.begin(), output.end(), line), end; it != end; ++it)
        levels.push_back(std::stoi((*it)[1]));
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
    EXPECT_TRUE(first.Says("level 0: won")) << first.output;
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

}  // namespace
