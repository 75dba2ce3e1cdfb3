// The executable's command line: every bad option or value is refused with a message that names
// the option and what was wrong with it. Parsing is a function of the arguments, so the table is
// parsed in-process; the executable itself is run for usage, version, a value reaching the run,
// and a refusal of each kind (exit code 2, the pointer to --help, nothing played).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "support/CommandRun.h"
#include "support/ParamNames.h"
#include "support/TempDir.h"

namespace {

// The arguments as a shell splits them: at spaces, with '...' keeping spaces and empty values.
std::vector<std::string> ShellWords(const std::string& line) {
    std::vector<std::string> words;
    std::string word;
    bool inWord = false;
    bool quoted = false;
    for (const char c : line) {
        if (c == '\'') {
            quoted = !quoted;
            inWord = true;
        } else if (c == ' ' && !quoted) {
            if (inWord) words.push_back(word);
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord) words.push_back(word);
    return words;
}

class CommandLineRun : public ::testing::Test {
protected:
    // Runs are headless, one frame, in a folder of their own; a parse sees the same arguments.
    std::string Leading() const { return "--headless --frames 1 --data-dir '" + dir.Path().string() + "' "; }
    CommandResult Run(const std::string& arguments) const {
        return RunCommand(std::string(BR_APP_PATH) + " " + Leading() + arguments);
    }
    CommandLine::Result Parse(const std::string& arguments) const {
        std::vector<std::string> words = ShellWords(Leading() + arguments);
        words.insert(words.begin(), "belly-rumble");
        std::vector<const char*> argv;
        for (const std::string& w : words) argv.push_back(w.c_str());
        AppOptions options;
        return CommandLine::Parse(argv, options);
    }
    TempDir dir;
};

TEST_F(CommandLineRun, HelpListsEveryOptionWithItsValueAndExitsWithoutPlaying) {
    for (const char* help : {"--help", "-h"}) {
        const CommandResult run = Run(help);
        EXPECT_EQ(run.exitCode, 0) << run.output;
        EXPECT_TRUE(run.Says("usage: belly-rumble [options]")) << run.output;
        EXPECT_TRUE(run.Says("--frames N ")) << run.output;
        EXPECT_TRUE(run.Says("--data-dir DIR ")) << run.output;
        EXPECT_TRUE(run.Says("-h, --help ")) << run.output;
        EXPECT_TRUE(run.Says("--window WxH ")) << run.output;
        EXPECT_TRUE(run.Says("--verbose ")) << run.output;
        EXPECT_FALSE(run.Says("frames headless")) << run.output;
    }
}

TEST_F(CommandLineRun, VersionPrintsTheVersionAndExitsWithoutPlaying) {
    const CommandResult run = Run("--version");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(run.output.starts_with("belly-rumble ")) << run.output;
    EXPECT_FALSE(run.Says("frames headless")) << run.output;
}

TEST_F(CommandLineRun, AValueMayFollowAnEqualsSignAndALaterOptionWins) {
    const CommandResult run = Run("--frames=3 --frames 4");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(run.Says("ran 4 frames headless")) << run.output;
}

// A recording that could not be written is found before the run, not after it.
TEST_F(CommandLineRun, AnUnwritableRecordingEndsTheRunAtItsStart) {
    for (const std::string& file : {(dir / "no-such-folder" / "run.replay").string(), dir.Path().string()}) {
        SCOPED_TRACE(file);
        const CommandResult run = Run("--autoplay --levels 30 --record '" + file + "'");
        EXPECT_EQ(run.exitCode, 1) << run.output;
        EXPECT_TRUE(run.Says("cannot write the recording " + file)) << run.output;
        EXPECT_FALSE(run.Says("level 0:")) << "nothing is played: " << run.output;
    }
    const std::string fine = (dir / "run.replay").string();
    const CommandResult run = Run("--record '" + fine + "'");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(std::filesystem::is_regular_file(fine));
}

struct BadCommandLine {
    const char* label;
    const char* arguments;  // as typed in a shell
    const char* message;    // what the error must say
    bool alsoRun = false;   // also given to the executable: one row for each way of refusing
};

// Numbers are read whole: a prefix that happens to be a number is not taken.
constexpr BadCommandLine BadCommandLines[] = {
    {"TrailingLetters", "--frames 10abc",
     "--frames: expected a whole number from 0 to 2147483647, got '10abc'", true},
    {"Exponent", "--frames 1e3", "--frames: expected a whole number from 0 to 2147483647, got '1e3'"},
    {"Hex", "--frames 0x10", "--frames: expected a whole number from 0 to 2147483647, got '0x10'"},
    {"Negative", "--frames -1", "--frames: expected a whole number from 0 to 2147483647, got '-1'"},
    {"PlusSign", "--frames +5", "got '+5'"},
    {"LeadingSpace", "--frames ' 5'", "got ' 5'"},
    {"FramesBeyondInt", "--frames 2147483648", "--frames: expected a whole number from 0 to 2147483647"},
    {"FractionalSeed", "--seed 1.5",
     "--seed: expected a whole number from 0 to 18446744073709551615, got '1.5'"},
    {"SeedBeyond64Bits", "--seed 18446744073709551616", "got '18446744073709551616'"},
    {"EmptyNumber", "--seed ''", "--seed: expected a whole number"},
    {"MissingValue", "--seed", "--seed needs a value (S)", true},
    {"EmptyDataDir", "--data-dir ''", "--data-dir: the value is empty", true},
    {"EmptyGameData", "--game-data=", "--game-data: the value is empty"},
    {"UnknownOption", "--frobnicate", "unknown option '--frobnicate'", true},
    {"UnknownOptionWithValue", "--colour=red", "unknown option '--colour'"},
    {"UnknownShortOption", "-x", "unknown option '-x'"},
    {"ValueForASwitch", "--headless=yes", "--headless takes no value", true},
    {"StrayArgument", "level2", "unexpected argument 'level2'", true},
    {"SizeWithoutHeight", "--window 720",
     "--window: expected a size WxH with sides from 240 to 16384, got '720'", true},
    {"SizeWithAnEmptySide", "--window 720x", "got '720x'"},
    {"SizeWithThreeSides", "--window 720x1280x2", "got '720x1280x2'"},
    {"SizeTooSmall", "--window 100x1280", "got '100x1280'"},
    {"SizeTooLarge", "--window 720x20000", "got '720x20000'"},
    {"SizeWithASign", "--window=-720x1280", "got '-720x1280'"},
    {"SizeWithCapitalX", "--window 720X1280", "got '720X1280'"},
    // Options that a replay would ignore, and a data folder that is a file where nothing is kept.
    {"ReplayWithLevels", "--replay run.replay --levels 3",
     "--replay plays the recording's own levels; it takes no --levels"},
    {"ReplayWithAutoplay", "--autoplay --replay run.replay",
     "--replay plays the recording's own input; it takes no --autoplay"},
    {"ReplayWithSeed", "--replay=run.replay --seed 7",
     "--replay plays with the recording's own seed; it takes no --seed", true},
    {"NoSaveWithAFileForDataDir", "--no-save --data-dir /dev/null",
     "--data-dir '/dev/null' is not a folder (with --no-save nothing is kept there)"},
};

class RefusedCommandLine : public CommandLineRun, public ::testing::WithParamInterface<BadCommandLine> {};

// A refused parse is what makes the executable exit 2 and point at --help (RefusedRun below).
TEST_P(RefusedCommandLine, IsRefusedNamingTheOptionAndTheBadValue) {
    const CommandLine::Result parsed = Parse(GetParam().arguments);
    EXPECT_FALSE(parsed.ok);
    EXPECT_NE(parsed.error.find(GetParam().message), std::string::npos) << parsed.error;
}

INSTANTIATE_TEST_SUITE_P(, RefusedCommandLine, ::testing::ValuesIn(BadCommandLines), LabelName());

class RefusedRun : public CommandLineRun, public ::testing::WithParamInterface<BadCommandLine> {};

TEST_P(RefusedRun, ExitsWithUsageCodeAndNamesTheOptionAndTheBadValue) {
    const CommandResult run = Run(GetParam().arguments);
    EXPECT_EQ(run.exitCode, 2) << run.output;
    EXPECT_TRUE(run.Says(GetParam().message)) << run.output;
    EXPECT_TRUE(run.Says("--help")) << "points at the help: " << run.output;
    EXPECT_FALSE(run.Says("frames headless")) << "nothing is played: " << run.output;
}

std::vector<BadCommandLine> RunRows() {
    std::vector<BadCommandLine> rows;
    for (const BadCommandLine& row : BadCommandLines)
        if (row.alsoRun) rows.push_back(row);
    return rows;
}

INSTANTIATE_TEST_SUITE_P(, RefusedRun, ::testing::ValuesIn(RunRows()), LabelName());

}  // namespace
