// A copy of the game's data with one fault: the executable refuses to play it, naming the file
// and the field, and exits non-zero.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "support/CommandRun.h"
#include "support/ParamNames.h"
#include "support/TempDir.h"

namespace {

// Copies the game's data into a temporary folder, replaces one piece of text in one file and
// starts the real executable on the copy. Each case gives the file, the text to replace, its
// replacement and the words the run must print. The run has to exit non-zero, name both the file
// and the field, and never report that its frames were played. Breaking the copy must come before
// the run, which reads the files from disk.
struct Fault {
    const char* label;
    const char* file;  // under the data folder
    const char* from;  // the text replaced (its first occurrence)
    const char* to;
    const char* says;  // in the error, beside the file's name
};

class BrokenData : public ::testing::TestWithParam<Fault> {
protected:
    // Works on the copy, so the game's own files stay as they are. The text to replace must occur
    // in the file exactly as written: if someone changes "mass: 50" in the opponent template, the
    // assertion fails and the case needs the new text.
    void Break(const Fault& fault) {
        std::filesystem::copy(BR_DATA_DIR, data, std::filesystem::copy_options::recursive);
        const auto file = data / fault.file;
        std::stringstream text;
        text << std::ifstream(file).rdbuf();
        std::string content = text.str();
        const size_t at = content.find(fault.from);
        ASSERT_NE(at, std::string::npos) << fault.from << " is not in " << fault.file;
        content.replace(at, std::string(fault.from).size(), fault.to);
        std::ofstream(file, std::ios::trunc) << content;
    }
    TempDir dir;
    // Built from dir, so it has to be declared after it: members are initialised in the order of
    // their declaration.
    std::filesystem::path data = dir / "data";
};

TEST_P(BrokenData, TheRunStopsNamingTheFileAndTheField) {
    const Fault& fault = GetParam();
    Break(fault);
    // The user folder lies in the temporary directory too, apart from the game data.
    const CommandResult run = RunCommand(std::string(BR_APP_PATH) + " --headless --frames 5 --game-data " +
                                         data.string() + " --data-dir " + (dir / "user").string());
    EXPECT_NE(run.exitCode, 0) << run.output;
    EXPECT_TRUE(run.Says(fault.file)) << run.output;
    EXPECT_TRUE(run.Says(fault.says)) << run.output;
    EXPECT_FALSE(run.Says("ran 5 frames")) << run.output;
}

// The four cases are a field name that does not exist, a path that leads to no object, text where
// a number belongs, and the name of an unknown material. Each expected text is the component and
// field in brackets, as the error prints them.
INSTANTIATE_TEST_SUITE_P(
    Faults, BrokenData,
    ::testing::Values(Fault{"MisspeltField", "templates/Opponent.yaml", "_initialFat: 10", "_initialFatt: 10",
                            "[AICharacter._initialFatt]"},
                      Fault{"DanglingReference", "templates/Opponent.yaml", "_mesh: /Body", "_mesh: /Bodyy",
                            "[AICharacter._mesh]"},
                      Fault{"WrongType", "templates/Opponent.yaml", "mass: 50", "mass: heavy",
                            "[Rigidbody.mass]"},
                      Fault{"UnknownMaterial", "templates/Opponent.yaml", "materials: [CharacterSkin]",
                            "materials: [CharacterSkim]", "[SkinnedMeshRenderer.materials]"}),
    LabelName());

}  // namespace
