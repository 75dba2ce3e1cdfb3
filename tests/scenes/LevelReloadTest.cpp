// The level scene loaded, played a little by the bot and unloaded 200 times in one process: every
// object, body, collider and subscription it made goes with it, and memory stays flat.
#include <gtest/gtest.h>
#include <malloc.h>

#include "app/bot/AutoplayBot.h"
#include "platform/Scenes.h"
#include "runtime/core/Host.h"
#include "runtime/log/LogCapture.h"
#include "runtime/physics/PhysicsWorld.h"
#include "support/OwnDataRun.h"

namespace {

constexpr int LevelScene = OwnDataRun::LevelScene;
constexpr float FrameTime = 1.0f / 60.0f;

struct Footprint {
    size_t objects, bodies, colliders;
    int loadedListeners, unloadedListeners;
    size_t heapBytes;
};

class LevelReload : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(run.Register()) << ListErrors(run.Errors());
        run.StartInTheLevel();
    }
    void Cycle() {
        for (int i = 0; i < 20; ++i) {
            bot.BeforeFrame(FrameTime);
            host.Frame(FrameTime);
        }
        host.Scenes().UnloadAsync(LevelScene);
        host.Frame(FrameTime);
        host.Scenes().LoadAdditive(LevelScene);
    }
    // Kept copies of food and carriers hold what the busiest level so far needed, not a leak: they
    // are given back before each look.
    void DropKeptCopies() {
        host.World().DropKeptCopies();
        host.World().CollectGarbage();
    }
    Footprint Measure() const {
        const PhysicsWorld& physics = *host.System<PhysicsWorld>();
        return {host.World().ObjectCount(),
                physics.BodyCount(),
                physics.ColliderCount(),
                SceneManager::SceneLoaded().Count(),
                SceneManager::SceneUnloaded().Count(),
                mallinfo2().uordblks};
    }

    OwnDataRun run{5};
    Host& host = run.host;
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
