// The game's own data: every scene builds from its file without a problem, with its templates and
// assets, and runs its first second without a logged error.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "runtime/Host.h"
#include "runtime/LogCapture.h"
#include "runtime/data/DataLoader.h"
#include "runtime/data/LoadError.h"

namespace {

std::vector<std::filesystem::path> SceneFiles() {
    std::vector<std::filesystem::path> files;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(BR_DATA_DIR) / "scenes"))
        if (entry.path().extension() == ".yaml") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

TEST(GameData, TheMainTutorialAndLevelScenesAreRegisteredFromTheirFiles) {
    Host host(HostOptions::Headless());
    DataLoader loader(BR_DATA_DIR);
    std::vector<LoadError> errors;
    ASSERT_TRUE(loader.LoadAssetsAndTemplates(errors)) << ListErrors(errors);
    ASSERT_TRUE(loader.RegisterScenes(host.Scenes(), errors)) << ListErrors(errors);
    for (const int index : {0, 1, 2}) EXPECT_TRUE(host.Scenes().Has(index)) << "scene " << index;
}

TEST(GameData, EverySceneBuildsAndRunsItsFirstSecondWithoutAnError) {
    for (const auto& file : SceneFiles()) {
        SCOPED_TRACE(file.filename().string());
        LogCapture log;
        Host host(HostOptions::Headless());
        DataLoader loader(BR_DATA_DIR);
        std::vector<LoadError> errors;
        ASSERT_TRUE(loader.LoadAssetsAndTemplates(errors) && loader.RegisterScenes(host.Scenes(), errors))
            << ListErrors(errors);
        ObjectWorld& world = host.World();
        world.BeginBatch();
        const bool built = loader.BuildScene(file, *world.DefaultScene(), errors);
        world.EndBatch();
        ASSERT_TRUE(built) << ListErrors(errors);
        host.Frames(60, 1.0f / 60.0f);
        EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
    }
}

}  // namespace
