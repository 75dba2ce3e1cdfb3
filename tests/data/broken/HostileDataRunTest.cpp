// Hostile game data given to the executable itself: a clear message and a non-zero exit within
// seconds and bounded memory, never a crash or a hang.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/CommandRun.h"
#include "support/ParamNames.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// A run that has not ended by then is stuck (the command's exit code is then 124).
constexpr int SecondsAllowed = 60;
// Address space for the run; the sanitizers reserve far more than they use, so they go without.
#if defined(__SANITIZE_ADDRESS__)
constexpr const char* MemoryLimit = "";
#else
// The unit of ulimit -v is 1024 bytes. The text ends in "; " so that it can be put straight in
// front of a command in the same shell, and the empty variant above leaves that command unchanged.
constexpr const char* MemoryLimit = "ulimit -v 2000000; ";  // 2 GB
#endif

struct HostileData {
    const char* label;
    void (*write)(const fs::path& gameData);
    const char* message;  // a part of what the run must say
};

// Creates the missing folders first, since opening a file for writing does not make them.
void Write(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

// The list anchored as o contains an object whose children are that same list, so following the
// alias would never end. The expected place, 3:24, is where the key "children" begins.
void AliasInsideItsAnchor(const fs::path& game) {
    Write(game / "scenes/Main.yaml", "scene: Main\nindex: 0\nobjects: &o [{name: A, children: *o}]\n");
}

// Each level lists the one below ten times. x0 holds 10 numbers, x1 stands for 100 and x8 for
// 1,000,000,000, all from a file of about half a kilobyte. Expanding the aliases in full would
// break the limits on time or memory.
void AliasFanOut(const fs::path& game) {
    std::string text = "scene: Main\nindex: 0\nx0: &a0 [1, 1, 1, 1, 1, 1, 1, 1, 1, 1]\n";
    for (int level = 1; level <= 8; ++level) {
        const std::string below = "*a" + std::to_string(level - 1);
        text += "x" + std::to_string(level) + ": &a" + std::to_string(level) + " [" + below;
        for (int copy = 1; copy < 10; ++copy) text += ", " + below;
        text += "]\n";
    }
    Write(game / "scenes/Main.yaml", text + "objects: []\n");
}

// T0 to T28 each contain the next template twice, and T29 is an empty object that ends the chain.
// One T0 would thus need 2^29, or 536,870,912, copies of T29. No template contains itself, so a
// check for loops alone would not stop this.
void TemplateFanOut(const fs::path& game) {
    Write(game / "scenes/Main.yaml", "scene: Main\nindex: 0\nobjects:\n  - template: T0\n");
    for (int i = 0; i < 30; ++i) {
        const std::string name = "T" + std::to_string(i);
        const std::string next = "T" + std::to_string(i + 1);
        Write(game / "templates" / (name + ".yaml"),
              i < 29 ? "template: " + name + "\nobject:\n  children:\n    - template: " + next +
                           "\n    - template: " + next + "\n"
                     : "template: " + name + "\nobject: {}\n");
    }
}

// Two different indexes, both too large for a 32-bit integer. If they were cut down to the largest
// integer they would become equal and be reported as duplicates, which the test rules out for
// every case.
void IndexBeyondAnInteger(const fs::path& game) {
    Write(game / "scenes/Main.yaml", "scene: Main\nindex: 0\nobjects: []\n");
    Write(game / "scenes/Level.yaml", "scene: Level\nindex: 99999999999\nobjects: []\n");
    Write(game / "scenes/Other.yaml", "scene: Other\nindex: 99999999998\nobjects: []\n");
}

void MainSceneNotAtIndexZero(const fs::path& game) {
    Write(game / "scenes/Main.yaml", "scene: Main\nindex: 3\nobjects: []\n");
}

// A name of megabytes: every message about it quotes its two ends only.
void NameOfMegabytes(const fs::path& game) {
    // The object's path is "Main/" and the name, 4,000,005 bytes, so the 3,999,405 left out in the
    // expected message leave 600 to be quoted. Two unknown types make the name appear in more than
    // one error.
    Write(game / "scenes/Main.yaml",
          "scene: Main\nindex: 0\nobjects:\n  - name: " + std::string(4'000'000, 'n') +
              "\n    components: [{type: NoSuchType}, {type: NoOtherType}]\n");
}

// 1e38 still fits in a float, so reading the number does not reject it; the field's own upper
// limit has to.
void FoodFatBeyondAnyCharacter(const fs::path& game) {
    Write(game / "scenes/Main.yaml",
          "scene: Main\nindex: 0\nobjects:\n  - name: Apple\n"
          "    components: [{type: Food, _fat: 1e38}]\n");
}

void SpeedBeyondTheArena(const fs::path& game) {
    Write(game / "scenes/Main.yaml",
          "scene: Main\nindex: 0\nobjects:\n  - name: Runner\n"
          "    components: [{type: Character, _maxMoveSpeed: 1e30}]\n");
}

// The paths in the messages begin with "game/", the name of the folder the test writes. A case may
// expect only part of a message, as AliasFanOut does with the file name alone.
constexpr HostileData HostileDataCases[] = {
    {"AliasInsideItsAnchor", AliasInsideItsAnchor,
     "game/scenes/Main.yaml:3:24: this alias refers to a node that contains it"},
    {"AliasFanOut", AliasFanOut, "game/scenes/Main.yaml:"},
    {"TemplateFanOut", TemplateFanOut, "(template chain T0 > T1 > T2 > "},
    {"IndexBeyondAnInteger", IndexBeyondAnInteger,
     "game/scenes/Level.yaml:2:8: value 99999999999 is out of range for an integer"},
    {"MainSceneNotAtIndexZero", MainSceneNotAtIndexZero, "has no scene with index 0, the main scene"},
    {"NameOfMegabytes", NameOfMegabytes, "nnn ... (3999405 bytes left out) ... nnnn"},
    {"FoodFatBeyondAnyCharacter", FoodFatBeyondAnyCharacter, "Apple [Food._fat]: must be at most 1000000"},
    {"SpeedBeyondTheArena", SpeedBeyondTheArena, "[Character._maxMoveSpeed]: value 1e30 is out of range"},
};

class HostileGameData : public ::testing::TestWithParam<HostileData> {
protected:
    TempDir dir;
};

// The exit code must be exactly 1, the program's own refusal. A run stopped by timeout gives 124,
// and a crash shows up as another code, so neither can pass as a clean refusal.
TEST_P(HostileGameData, EndsTheRunWithAClearMessage) {
    GetParam().write(dir / "game");
    // The memory limit is set first, in the shell that starts timeout, so both timeout and the
    // game inherit it.
    const CommandResult run = RunCommand(
        std::string(MemoryLimit) + "timeout " + std::to_string(SecondsAllowed) + " " + BR_APP_PATH +
        " --headless --frames 10 --no-save --game-data '" + (dir / "game").string() + "'");
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_TRUE(run.Says(GetParam().message)) << run.output;
    EXPECT_FALSE(run.Says("duplicate scene index")) << run.output;
    EXPECT_FALSE(run.Says("frames headless")) << run.output;
    EXPECT_LT(run.output.size(), 20'000u) << "messages quote a bounded part of what they name";
}

INSTANTIATE_TEST_SUITE_P(, HostileGameData, ::testing::ValuesIn(HostileDataCases), LabelName());

}  // namespace
