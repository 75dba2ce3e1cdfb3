// The game's own data: every scene builds from its file without a problem, with its templates and
// assets, and runs its first second without a logged error.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "platform/Store.h"
#include "runtime/Host.h"
#include "runtime/LogCapture.h"
#include "runtime/data/DataLoader.h"
#include "runtime/data/LoadError.h"
#include "support/TempDir.h"

namespace {

TEST(GameData, TheMainTutorialAndLevelScenesAreRegisteredFromTheirFiles) {
    Host host(HostOptions::Headless());
    DataLoader loader(BR_DATA_DIR);
    std::vector<LoadError> errors;
    ASSERT_TRUE(loader.LoadAssetsAndTemplates(errors)) << ListErrors(errors);
    ASSERT_TRUE(loader.RegisterScenes(host.Scenes(), errors)) << ListErrors(errors);
    for (const int index : {0, 1, 2}) EXPECT_TRUE(host.Scenes().Has(index)) << "scene " << index;
}

// The main scene opens the tutorial on a fresh store and the level scene once the tutorial is
// behind; either runs its first second beside the main scene without a logged error.
TEST(GameData, TheMainSceneOpensEachLevelSceneAndItRunsWithoutAnError) {
    struct Case {
        int storedLevel;
        int sceneIndex;
    };
    for (const Case c : {Case{0, 1}, Case{1, 2}, Case{7, 2}}) {
        SCOPED_TRACE("stored level " + std::to_string(c.storedLevel));
        LogCapture log;
        TempDir dir;
        HostOptions options;
        options.dataDirectory = dir.Path();
        Host host(options);
        DataLoader loader(BR_DATA_DIR);
        std::vector<LoadError> errors;
        ASSERT_TRUE(loader.LoadAssetsAndTemplates(errors) && loader.RegisterScenes(host.Scenes(), errors))
            << ListErrors(errors);
        Store::SetInt("CurrentLevelLogicalIndex", c.storedLevel);
        host.Scenes().LoadAdditive(0);
        host.Frames(60, 1.0f / 60.0f);
        EXPECT_NE(host.Scenes().Loaded(c.sceneIndex), nullptr);
        EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
    }
}

}  // namespace
