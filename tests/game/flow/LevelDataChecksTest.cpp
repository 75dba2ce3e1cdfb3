// Data the level flow cannot play is refused at load with the loader's usual error: record
// material indices outside the game manager's lists, no records for the normal levels, and a hat
// progress step that never reaches the next hat.
#include <gtest/gtest.h>

#include "platform/World.h"
#include "runtime/core/Host.h"
#include "runtime/log/LogCapture.h"
#include "support/LevelSceneTexts.h"
#include "support/TextData.h"

namespace {

// One scene the loader must refuse, with the single error expected for it. The error line is found
// by searching the generated YAML for lineWith, so its first occurrence has to be the offending
// field. message may be just a part of the loader's text.
struct CheckCase {
    const char* name;
    MainSceneLayout layout;
    const char* lineWith;  // the data line the error points at
    const char* component;
    const char* field;
    const char* message;
};

// skinExtra is passed on as raw YAML, so callers supply the indentation and the closing newline
// themselves.
MainSceneLayout With(std::vector<MainSceneLayout::Record> records, std::string skinExtra = "") {
    MainSceneLayout layout;
    layout.records = std::move(records);
    layout.skinExtra = std::move(skinExtra);
    return layout;
}

class LevelDataChecks : public ::testing::TestWithParam<CheckCase>, protected TextData {
protected:
    // Members are built in this order and destroyed in reverse, so the capture is in place before
    // the host exists and outlasts it.
    LogCapture log;
    Host host{HostOptions::Headless()};
};

int LineOf(const std::string& text, std::string_view needle) {
    const size_t at = text.find(needle);
    return at == std::string::npos ? -1
                                   : 1 + static_cast<int>(std::count(text.begin(), text.begin() + at, '\n'));
}

TEST_P(LevelDataChecks, AreReportedAtTheFieldAndBuildNothing) {
    const CheckCase& c = GetParam();
    ASSERT_TRUE(LoadAssets(LevelMaterialsYaml(), "data/assets/Materials.yaml")) << Listing();
    const std::string yaml = MainSceneYaml(c.layout);
    const bool ok =
        loader.BuildSceneFromText(yaml, "data/scenes/Main.yaml", *host.World().DefaultScene(), errors);
    EXPECT_FALSE(ok);
    // Asserted because errors[0] is read next. Exactly one error also means that a bad value is
    // not reported a second time.
    ASSERT_EQ(errors.size(), 1u) << Listing();
    const LoadError& e = errors[0];
    EXPECT_EQ(e.file, "data/scenes/Main.yaml");
    EXPECT_EQ(e.line, LineOf(yaml, c.lineWith)) << e.ToString();
    EXPECT_EQ(e.component, c.component);
    EXPECT_EQ(e.field, c.field);
    EXPECT_NE(e.message.find(c.message), std::string::npos) << e.ToString();
    EXPECT_TRUE(Lookup::AllComponents().empty()) << "nothing of the file was kept";
}

// The first case puts a valid record ahead of the bad one: with 2 ground materials the indices 0
// and 1 are allowed, so the 2 in the second record fails, and the message has to name it record 1,
// counted from 0. The hat step cases keep a valid record, which leaves the step as the one thing
// to refuse.
INSTANTIATE_TEST_SUITE_P(
    Flow, LevelDataChecks,
    ::testing::Values(
        CheckCase{"GroundIndexPastTheList", With({{0, 0, 1}, {2, 1, 1}}), "_groundMaterials", "GameManager",
                  "_groundMaterials",
                  "level record 1 ('R1'): GroundMaterialIndex 2 is outside the 2 ground materials"},
        CheckCase{"NegativeWallIndex", With({{0, -1, 1}}), "_wallMaterials", "GameManager", "_wallMaterials",
                  "WallsMaterialIndex -1 is outside the 2 wall materials"},
        CheckCase{"NoRecords", With({}), "_levelLoadInfos", "GameManager", "_levelLoadInfos",
                  "needs at least one level record"},
        CheckCase{"NormalHatStepZero", With({{0, 0, 1}}, "        _normalHatProgressStep: 0\n"),
                  "_normalHatProgressStep", "SkinManager", "_normalHatProgressStep", "out of range"},
        CheckCase{"SpecialHatStepNegative", With({{0, 0, 1}}, "        _specialHatProgressStep: -5\n"),
                  "_specialHatProgressStep", "SkinManager", "_specialHatProgressStep", "out of range"}),
    [](const auto& p) { return std::string(p.param.name); });

// The accepted side of the same limits: index 1 is the last of two materials, and a hat step of 1
// passes where 0 is refused.
TEST(LevelDataChecksPass, ConsistentRecordsLoad) {
    LogCapture log;
    Host host{HostOptions::Headless()};
    TempDir dir;
    DataLoader loader{dir / "data"};
    std::vector<LoadError> errors;
    ASSERT_TRUE(loader.LoadAssetsFromText(LevelMaterialsYaml(), "data/assets/Materials.yaml", errors));
    MainSceneLayout layout;
    layout.records = {{1, 1, 1}, {0, 0, 2}};
    layout.skinExtra = "        _normalHatProgressStep: 1\n";
    EXPECT_TRUE(
        loader.BuildSceneFromText(MainSceneYaml(layout), "Main.yaml", *host.World().DefaultScene(), errors))
        << ListErrors(errors);
}

}  // namespace
