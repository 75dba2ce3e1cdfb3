// The real tutorial for a new player: its navigation mesh is baked when the scene loads, over the
// arena; the lessons' ground is switched on by the tutorial afterwards, so the player's start in
// the first lesson is off the mesh (the lessons' characters walk scripted waypoints, not paths).
// The browser runs this test too (scripts/web --test), on its navigation bridge, so both targets
// give one answer.
#include <gtest/gtest.h>

#include "platform/Navigation.h"
#include "platform/Scenes.h"
#include "runtime/data/LoadError.h"
#include "runtime/log/LogCapture.h"
#include "support/OwnDataRun.h"

namespace {

constexpr float FrameTime = 1.0f / 60.0f;

TEST(TutorialNavMesh, CoversTheArenaAndNotTheLessons) {
    OwnDataRun run(5);
    LogCapture log;
    ASSERT_TRUE(run.Register()) << ListErrors(run.Errors());
    run.Start();  // a new player: the main scene opens the tutorial
    run.host.Frames(5, FrameTime);
    ASSERT_TRUE(NavMesh::HasMesh());
    const struct {
        const char* where;
        Vec3 point;
        bool onMesh;
    } rows[] = {
        {"the player's start in the first lesson", {0, 0, -37}, false},
        {"the lessons' middle", {0, 0, -20}, false},
        {"the arena's middle", {0, 0, 20}, true},
        {"the arena's far corner", {-15, 0, 35}, true},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.where);
        Vec3 ground;
        ASSERT_EQ(NavMesh::SamplePosition(r.point, ground), r.onMesh);
        if (!r.onMesh) continue;
        EXPECT_NEAR(ground.x, r.point.x, 0.5f);
        EXPECT_NEAR(ground.z, r.point.z, 0.5f);
        EXPECT_NEAR(ground.y, 0.0f, 0.5f) << "on the floor's top";
    }
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

}  // namespace
