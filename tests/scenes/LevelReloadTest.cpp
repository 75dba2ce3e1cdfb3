// The level scene loaded, played a little by the bot and unloaded 200 times in one process: every
// object, body, collider and subscription it made goes with it, and memory stays flat.
#include <gtest/gtest.h>
#include <malloc.h>

#include "app/bot/AutoplayBot.h"
#include "platform/Scenes.h"
#include "platform/Store.h"
#include "runtime/core/Host.h"
#include "runtime/data/DataLoader.h"
#include "runtime/data/LoadError.h"
#include "runtime/log/LogCapture.h"
#include "runtime/physics/PhysicsWorld.h"
#include "support/TempDir.h"

namespace {

constexpr int LevelScene = 2;
constexpr float FrameTime = 1.0f / 60.0f;

struct Footprint {
    size_t objects, bodies, colliders;
    int loadedListeners, unloadedListeners;
    size_t heapBytes;
};

class LevelReload : public ::testing::Test {
protected:
    void SetUp() override {
        HostOptions options;
        options.dataDirectory = dir.Path();
        options.seed = 5;
        host = std::make_unique<Host>(options);
        DataLoader loader(BR_DATA_DIR);
        std::vector<LoadError> errors;
        ASSERT_TRUE(loader.LoadAssetsAndTemplates(errors) && loader.RegisterScenes(host->Scenes(), errors))
            << ListErrors(errors);
        Store::SetInt("CurrentLevelLogicalIndex", 1);  // past the tutorial: the level scene comes first
        host->Scenes().LoadAdditive(0);
        host->Frame(FrameTime);
        if (!host->Scenes().Loaded(LevelScene)) host->Scenes().LoadAdditive(LevelScene);
    }
    void Cycle() {
        for (int i = 0; i < 20; ++i) {
            bot.BeforeFrame(FrameTime);
            host->Frame(FrameTime);
        }
        host->Scenes().UnloadAsync(LevelScene);
        host->Frame(FrameTime);
        host->Scenes().LoadAdditive(LevelScene);
    }
    // Kept copies of food and carriers hold what the busiest level so far needed, not a leak: they
    // are given back before each look.
    void DropKeptCopies() {
        host->World().DropKeptCopies();
        host->World().CollectGarbage();
    }
    Footprint Measure() const {
        const PhysicsWorld& physics = *host->System<PhysicsWorld>();
        return {host->World().ObjectCount(),
                physics.BodyCount(),
                physics.ColliderCount(),
                SceneManager::SceneLoaded().Count(),
                SceneManager::SceneUnloaded().Count(),
                mallinfo2().uordblks};
    }

    TempDir dir;
    std::unique_ptr<Host> host;
    AutoplayBot bot{[](const InputOp& op) { op.Apply(); }};
};

TEST_F(LevelReload, TwoHundredLoadsAndUnloadsLeaveNothingBehind) {
    LogCapture log;
    for (int i = 0; i < 20; ++i) Cycle();
    DropKeptCopies();
    const Footprint early = Measure();
    for (int i = 20; i < 200; ++i) Cycle();
    DropKeptCopies();
    const Footprint late = Measure();
    EXPECT_EQ(late.objects, early.objects);
    EXPECT_EQ(late.bodies, early.bodies);
    EXPECT_EQ(late.colliders, early.colliders);
    EXPECT_EQ(late.loadedListeners, early.loadedListeners);
    EXPECT_EQ(late.unloadedListeners, early.unloadedListeners);
    // 180 more levels: a leak of even one small object per level would show as kilobytes here.
    EXPECT_LT(static_cast<double>(late.heapBytes), static_cast<double>(early.heapBytes) + 64 * 1024)
        << "heap in use grew from " << early.heapBytes << " to " << late.heapBytes << " bytes";
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
    EXPECT_GE(late.bodies, 8u) << "the level (the player and seven opponents) was loaded when measured";
}

}  // namespace
