// belly-rumble --list-components, run for real: every component type data may name, each field
// with its type, the default a fresh component holds, its range and whether it is required.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "support/CommandRun.h"
#include "support/ParamNames.h"

namespace {

struct Listed {
    const char* label;
    const char* type;   // the type's line: its name (and "(no fields)" where it has none)
    const char* field;  // a field's line below it, spaces between columns squeezed to one
};

const Listed ListedCases[] = {
    {"ColliderFields", "SphereCollider", "radius number default 0.5 range 0..1e+06"},
    {"TextDefault", "SphereCollider", "layer text default \"Default\""},
    {"VectorDefault", "CapsuleCollider", "center Vec3 default [0, 0, 0]"},
    {"RequiredReference", "Character", "_capsuleCollider reference default ~ required"},
    {"BaseFieldsOnDerived", "PlayerCharacter", "_maxMoveSpeed number default 100 range 0..100000"},
    {"ExclusiveLowerBound", "JoystickInputController", "_touchMaxRadius number default 50 range above 0"},
    {"ClosedRange", "JoystickInputController", "_normalizedDeadZone number default 0 range 0..1"},
    {"AssetList", "MeshRenderer", "materials list of Material default []"},
    {"Enumeration", "Text", "alignment enumeration default Center"},
    {"BoolDefault", "Rigidbody", "useGravity bool default true"},
};

void PrintTo(const Listed& c, std::ostream* out) {
    *out << c.type << ": " << c.field;
}

// The lines of the type's block, with runs of spaces squeezed so the table's column widths do not matter.
std::string Block(const std::string& output, const std::string& type) {
    const size_t start = output.find("\n" + type + "\n");
    if (start == std::string::npos) return "";
    const size_t end = output.find("\n\n", start + 1);
    return std::regex_replace(output.substr(start + 1, end - start), std::regex(" +"), " ");
}

class ListComponents : public ::testing::TestWithParam<Listed> {
protected:
    static void SetUpTestSuite() { run = RunCommand(std::string(BR_APP_PATH) + " --list-components"); }
    static CommandResult run;
};
CommandResult ListComponents::run;

TEST_P(ListComponents, ShowsTheFieldWithTypeDefaultRangeAndRequired) {
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const std::string block = Block(run.output, GetParam().type);
    ASSERT_FALSE(block.empty()) << GetParam().type << " is not listed:\n" << run.output;
    EXPECT_NE(block.find("\n " + std::string(GetParam().field) + "\n"), std::string::npos) << block;
}

INSTANTIATE_TEST_SUITE_P(KnownTypes, ListComponents, ::testing::ValuesIn(ListedCases), LabelName{});

TEST(ListComponentsRun, PrintsTheCatalogueWithoutPlaying) {
    const CommandResult run = RunCommand(std::string(BR_APP_PATH) + " --list-components --headless");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_FALSE(run.Says("frames headless")) << run.output;
    EXPECT_TRUE(run.Says("\nJoystickRaycastChecker  (no fields)\n")) << run.output;
    EXPECT_TRUE(run.output.starts_with("Component types and their fields")) << run.output;
}

}  // namespace
