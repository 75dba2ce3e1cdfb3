// scripts/balance over the real executable: a few seeded plays per level give the table and the
// chart, and the same plays printed as commands, run elsewhere and reported from their folders,
// give the same table.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "support/CommandRun.h"
#include "support/TempDir.h"

namespace {

const std::string Tool = std::string(BR_DATA_DIR) + "/../scripts/balance";

std::string Balance(const std::string& arguments) {
    return Tool + " --exe " + BR_APP_PATH + " --levels 1 2 --seeds 3 --jobs 2 " + arguments;
}

// The table's rows, without the chart's path (which names the folder).
std::string Table(const std::string& output) {
    std::istringstream lines(output);
    std::string table, line;
    while (std::getline(lines, line))
        if (std::regex_search(line, std::regex(R"(^\s+\d+\s+\d+\s)"))) table += line + "\n";
    return table;
}

TEST(BalanceTool, PlaysEachLevelAndReportsItWithAChart) {
    TempDir dir;
    const CommandResult run = RunCommand(Balance("--out " + dir.Path().string() + "/plays"));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const std::string table = Table(run.output);
    EXPECT_TRUE(std::regex_search(table, std::regex(R"(^\s+1\s+3\s)"))) << run.output;
    EXPECT_TRUE(std::regex_search(table, std::regex(R"(\n\s+2\s+3\s)"))) << run.output;
    EXPECT_TRUE(run.Says("won %") && run.Says("death %") && run.Says("rank %") && run.Says("clock %") &&
                run.Says("mean rank") && run.Says("mean fat") && run.Says("<5 s %"))
        << run.output;
    for (int seed = 1; seed <= 3; ++seed)
        EXPECT_TRUE(std::filesystem::exists(dir.Path() / "plays/level-2" / ("seed-" + std::to_string(seed)) /
                                            "store.sqlite3"))
            << "each play kept its own data folder";

    std::ifstream png(dir.Path() / "plays/win-rate.png", std::ios::binary);
    std::string head(8, '\0');
    png.read(head.data(), 8);
    EXPECT_EQ(head, "\x89PNG\r\n\x1a\n") << "the chart is a PNG";

    // The same plays as commands, one a line, run by a shell instead, then only reported.
    const CommandResult listed =
        RunCommand(Balance("--print-commands --out " + dir.Path().string() + "/again"));
    ASSERT_EQ(listed.exitCode, 0) << listed.output;
    EXPECT_EQ(std::count(listed.output.begin(), listed.output.end(), '\n'), 6) << listed.output;
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "again")) << "printing runs nothing";
    const std::filesystem::path script = dir.Path() / "plays.sh";
    std::ofstream(script) << listed.output;
    ASSERT_EQ(RunCommand("sh " + script.string()).exitCode, 0);
    const CommandResult report = RunCommand(Tool + " --report " + dir.Path().string() + "/again");
    ASSERT_EQ(report.exitCode, 0) << report.output;
    EXPECT_EQ(Table(report.output), table) << "seeded plays report alike however they were run";
}

TEST(BalanceTool, AFolderWithoutPlaysIsAnError) {
    TempDir dir;
    const CommandResult run = RunCommand(Tool + " --report " + dir.Path().string());
    EXPECT_NE(run.exitCode, 0);
    EXPECT_TRUE(run.Says("no plays found")) << run.output;
}

}  // namespace
