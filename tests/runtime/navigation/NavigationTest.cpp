// The navigation mesh on real Recast/Detour: baked when a level scene loads from the ground and
// obstacles its data marks, and the path query the opponents follow.
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/Navigation.h"
#include "platform/Physics.h"
#include "platform/Registry.h"
#include "platform/Scenes.h"
#include "platform/World.h"
#include "runtime/core/Host.h"
#include "runtime/data/DataLoader.h"
#include "runtime/log/LogCapture.h"
#include "runtime/navigation/NavGeometry.h"
#include "runtime/navigation/NavMeshBaker.h"
#include "support/AllocCounter.h"

namespace {

// Sees whether the mesh exists at its creation step and at its first frame.
class NavProbe final : public Component {
public:
    // No field to register: the scene text names only the type, and the two flags are filled by
    // the steps below.
    static void Describe(TypeBuilder<NavProbe>&) {}
    bool meshAtCreation = false;
    bool meshAtFirstFrame = false;

protected:
    // Runs while the scene is still being built, which is before the bake, so it is expected to
    // record false.
    void OnCreate() override { meshAtCreation = NavMesh::HasMesh(); }
    void OnFirstFrame() override { meshAtFirstFrame = NavMesh::HasMesh(); }
};
REGISTER_COMPONENT(NavProbe);

// A 20 x 20 floor with its top at height 0. A wall along x = 0 from z = -10 to z = 5 leaves a
// gap at the far side; a closed pen of four walls around (6, 0, -6) holds ground nobody reaches.
constexpr const char* Arena = R"(scene: NavLevel
index: 3
objects:
  - name: Probe
    components:
      - type: NavProbe
  - name: Floor
    position: [0, -0.5, 0]
    components:
      - type: BoxCollider
        size: [20, 1, 20]
      - type: NavMeshSurface
        _agentRadius: 0.5
  - name: Wall
    position: [0, 1, -2.5]
    components:
      - type: BoxCollider
        size: [1, 2, 15]
      - type: NavMeshObstacle
  - name: Pen
    position: [6, 1, -6]
    components:
      - type: NavMeshObstacle
    children:
      - name: North
        position: [0, 0, 2]
        components:
          - type: BoxCollider
            size: [5, 2, 1]
      - name: South
        position: [0, 0, -2]
        components:
          - type: BoxCollider
            size: [5, 2, 1]
      - name: East
        position: [2, 0, 0]
        components:
          - type: BoxCollider
            size: [1, 2, 5]
      - name: West
        position: [-2, 0, 0]
        components:
          - type: BoxCollider
            size: [1, 2, 5]
      - name: Zone
        components:
          - type: BoxCollider
            isTrigger: true
            size: [30, 2, 30]
)";

// Registers a builder for scene 3 that reads yaml when the scene loads, not when it is registered.
// A test therefore changes the level by editing yaml before it calls Load. Nothing is loaded in
// SetUp, so each test chooses when the bake happens.
class Navigation_ : public ::testing::Test {
protected:
    void SetUp() override {
        host.Scenes().Register(3, "NavLevel", [this](Scene& scene) {
            std::vector<LoadError> errors;
            // An ASSERT inside the lambda leaves only the lambda. The failure is recorded, but the
            // test that called Load goes on.
            ASSERT_TRUE(loader.BuildSceneFromText(yaml, "nav.yaml", scene, errors)) << ListErrors(errors);
        });
    }
    // The mesh can be queried as soon as this returns, without a frame in between. Unloading
    // differs: the tests run one frame before they expect the mesh to be gone.
    void Load() { SceneManager::LoadSceneAdditive(3); }

    // Searches the loaded objects by the name of the collider's owner. It returns a reference and
    // so has no null to give: a missing box throws, which gtest reports as a failure. Don't keep
    // the reference past the scene's unload.
    static const BoxCollider& BoxOf(std::string_view name) {
        for (const BoxCollider* box : FindObjectsOfType<BoxCollider>())
            if (box->GetSceneObject().Name() == name) return *box;
        throw std::runtime_error("no box on " + std::string(name));
    }
    // Checks each axis by itself, so the tolerance bounds a box around the point and not a
    // distance.
    static void ExpectNear(Vec3 a, Vec3 b, float tolerance, const char* what) {
        EXPECT_NEAR(a.x, b.x, tolerance) << what;
        EXPECT_NEAR(a.y, b.y, tolerance) << what;
        EXPECT_NEAR(a.z, b.z, tolerance) << what;
    }

    Host host{HostOptions::Headless()};
    DataLoader loader{BR_DATA_DIR};
    std::string yaml = Arena;
    NavMeshPath path;
};

TEST_F(Navigation_, BakesWhenTheLevelLoadsBeforeItsObjectsFirstFrame) {
    EXPECT_FALSE(NavMesh::HasMesh());
    Load();
    EXPECT_TRUE(NavMesh::HasMesh());
    host.Frame(0.02f);
    const NavProbe* probe = FindObjectOfType<NavProbe>();
    ASSERT_NE(probe, nullptr);
    EXPECT_FALSE(probe->meshAtCreation) << "the bake needs the scene's objects to exist";
    EXPECT_TRUE(probe->meshAtFirstFrame);
}

TEST_F(Navigation_, UnloadingTheLevelDropsItsMesh) {
    Load();
    SceneManager::UnloadSceneAsync(3);
    host.Frame(0.02f);
    EXPECT_FALSE(NavMesh::HasMesh());
    // Without a mesh the query must answer false and leave the path with no corners, not fail in
    // some other way.
    EXPECT_FALSE(NavMesh::CalculatePath({-5, 0, 0}, {5, 0, 0}, path));
    EXPECT_EQ(path.CornerCount(), 0);
}

TEST_F(Navigation_, PathGoesAroundTheWallWithCornersInOrderAtFloorHeight) {
    Load();
    // Both points are 1 above the floor. The query brings them down to the mesh, which is why the
    // corners below are expected at height 0.
    const Vec3 start{-5, 1, 0}, end{5, 1, 0};
    ASSERT_TRUE(NavMesh::CalculatePath(start, end, path));
    EXPECT_TRUE(path.IsComplete());
    ASSERT_GE(path.CornerCount(), 4) << "start, two turns round the wall's end, end";
    ExpectNear(path.Corner(0), {-5, 0, 0}, 0.15f, "the first corner is the start on the floor");
    ExpectNear(path.Corner(path.CornerCount() - 1), {5, 0, 0}, 0.15f, "the last corner is the end");
    float walked = 0;
    for (int i = 0; i < path.CornerCount(); ++i) {
        EXPECT_NEAR(path.Corner(i).y, 0.0f, 0.15f) << "corner " << i << " at floor height";
        if (i == 0) continue;
        const Vec3 a = path.Corner(i - 1), b = path.Corner(i);
        walked += (b - a).Length();
        // A leg that crosses the wall's line does so beyond its end (z = 5) by the agent radius.
        if ((a.x < 0) != (b.x < 0)) {
            // Linear interpolation to x = 0. For a leg from (-5, 0, 0) to (1, 0, 6) it gives 0 + 6
            // * 5 / 6 = 5. The sign test above ensures that a.x and b.x differ, so the division is
            // never by zero.
            const float zAtWall = a.z + (b.z - a.z) * (0 - a.x) / (b.x - a.x);
            // The wall ends at z = 5 and the agent radius is 0.5, so a clear path turns near 5.5.
            // The limit allows 0.1 for the size of the cells.
            EXPECT_GT(zAtWall, 5.4f) << "leg " << i << " cuts through the wall";
        }
    }
    // Touching the wall's very end at (0, 5) would take two legs of sqrt(25 + 25), about 14.1 in
    // all. Anything shorter must have gone through the wall.
    EXPECT_GT(walked, 2 * std::sqrt(25.0f + 25.0f)) << "no shortcut through the wall";
    // Turning at z = 6 takes two legs of sqrt(25 + 36), about 15.6 in all, and 0.5 is added as
    // slack.
    EXPECT_LT(walked, 2 * std::sqrt(25.0f + 36.0f) + 0.5f) << "no detour beyond the gap";
}

TEST_F(Navigation_, CornersReverseWhenTheQueryIsReversed) {
    Load();
    NavMeshPath back;
    ASSERT_TRUE(NavMesh::CalculatePath({-5, 0, 0}, {5, 0, 0}, path));
    ASSERT_TRUE(NavMesh::CalculatePath({5, 0, 0}, {-5, 0, 0}, back));
    // Has to hold before the loop, which reads both paths by indices taken from one count.
    ASSERT_EQ(path.CornerCount(), back.CornerCount());
    const int n = path.CornerCount();
    for (int i = 0; i < n; ++i) ExpectNear(path.Corner(i), back.Corner(n - 1 - i), 0.2f, "mirrored corner");
}

TEST_F(Navigation_, UnreachablePointGivesAPartialPathToTheNearestReachablePoint) {
    Load();
    // The target lies in the closed pen. The query returns true for a partial path, so a caller
    // that must really arrive has to ask IsComplete as well.
    ASSERT_TRUE(NavMesh::CalculatePath({-5, 0, 5}, {6, 0, -6}, path)) << "a partial path counts as found";
    EXPECT_FALSE(path.IsComplete());
    const Vec3 last = path.Corner(path.CornerCount() - 1);
    // The pen's walls reach 2.5 from its middle at (6, -6). A point is outside as soon as one axis
    // is beyond that; 2.4 leaves a little for the cells.
    const bool outsidePen = std::fabs(last.x - 6) > 2.4f || std::fabs(last.z + 6) > 2.4f;
    EXPECT_TRUE(outsidePen) << "ends outside the pen, at " << last.x << ", " << last.z;
    // A corner of the pen is 2.5 * sqrt(2), about 3.5, from the middle, and the agent radius comes
    // on top, so 4.5 still admits a stop at a corner.
    EXPECT_LT((last - Vec3{6, 0, -6}).Length(), 4.5f) << "ends beside the pen, not anywhere";
}

TEST_F(Navigation_, PointsFarFromTheMeshFindNoPath) {
    Load();
    struct Case {
        Vec3 start, end;
        const char* what;
    };
    const Case cases[] = {
        {{-5, 0, 5}, {60, 0, 0}, "end far outside the arena"},
        {{60, 0, 0}, {-5, 0, 5}, "start far outside the arena"},
        {{-5, 60, 5}, {-6, 0, 5}, "start high above the floor"},
    };
    for (const Case& c : cases) {
        // Each case starts from an empty path, so the count of 0 below shows that the failed query
        // added nothing.
        path.Clear();
        EXPECT_FALSE(NavMesh::CalculatePath(c.start, c.end, path)) << c.what;
        EXPECT_EQ(path.CornerCount(), 0) << c.what;
    }
}

TEST_F(Navigation_, StartPushedInsideTheErodedBorderStillFindsTheMesh) {
    Load();
    struct Case {
        Vec3 start;
        Vec3 expectedFirst;
        const char* what;
    };
    // The mesh stops one agent radius short of edges and walls: at x = 9.5 on the arena's side and
    // at x = 1 beside the wall, whose face is at 0.5. All three starts lie in that strip or in the
    // wall, and the path must begin at the nearby mesh instead of failing.
    const Case cases[] = {
        {{9.9f, 1.2f, 3}, {9.4f, 0, 3}, "beside the arena's edge"},
        {{0.55f, 1.2f, -1}, {1.1f, 0, -1}, "against the wall's side"},
        {{0.3f, 1.2f, -1}, {1.1f, 0, -1}, "a little inside the wall"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(NavMesh::CalculatePath(c.start, {5, 0, 3}, path)) << c.what;
        ExpectNear(path.Corner(0), c.expectedFirst, 0.35f, c.what);
    }
}

TEST_F(Navigation_, InactiveObstaclesAreNotBaked) {
    // The 15 characters replaced are the whole line with its line break. If the text is ever
    // reworded, find gives npos and replace throws, so the test cannot pass on an unchanged arena.
    yaml.replace(yaml.find("  - name: Wall\n"), 15, "  - name: Wall\n    active: false\n");
    Load();
    ASSERT_TRUE(NavMesh::CalculatePath({-5, 0, 0}, {5, 0, 0}, path));
    EXPECT_EQ(path.CornerCount(), 2) << "a straight line where the wall would stand";
}

TEST_F(Navigation_, AgentRadiusFromDataErodesTheBorder) {
    yaml.replace(yaml.find("_agentRadius: 0.5"), 17, "_agentRadius: 1.5");
    Load();
    ASSERT_TRUE(NavMesh::CalculatePath({9.9f, 0, 3}, {5, 0, 3}, path));
    // The floor's edge is at x = 10, and a radius of 1.5 moves the border of the mesh to 8.5. The
    // start at 9.9 is brought back to it.
    EXPECT_NEAR(path.Corner(0).x, 8.5f, 0.25f);
}

TEST_F(Navigation_, QueryWritesIntoTheCallersBufferWithoutAllocating) {
    Load();
    // One query before counting starts, so that anything set up on first use is not charged to the
    // loop.
    ASSERT_TRUE(NavMesh::CalculatePath({-5, 0, 0}, {5, 0, 0}, path));
    AllocScope scope;
    for (int i = 0; i < 20; ++i) {
        // The start moves from z = 0 to 1.9 so that the queries differ; the next line adds the
        // partial path. Results are ignored, as only allocations matter here.
        NavMesh::CalculatePath({-5, 0, 0.1f * i}, {5, 0, 0}, path);
        NavMesh::CalculatePath({-5, 0, 5}, {6, 0, -6}, path);
    }
    EXPECT_EQ(scope.Allocations(), 0u);
}

// Levels reload on the same ground all the time: a geometry is built once per process and copied
// afterwards, and a copy is the mesh of its own geometry, not of the last one built.
TEST_F(Navigation_, TheSameGeometryIsBuiltOnceAndEachGeometryGetsItsOwnMesh) {
    const std::string original = yaml;
    std::string moved = yaml;
    // The wall slides to the other side of the gap: open at the near side (z < -4.8), closed at the far.
    moved.replace(moved.find("position: [0, 1, -2.5]"), 22, "position: [0, 1, 2.7]");
    const struct {
        const std::string* text;
        // An upper limit, because an earlier test in the same process may have built the original
        // already. The rows with 0 repeat a geometry from a row above and must not build at all.
        int builds;     // at most this many new builds
        // The wall's open end plus the radius of 0.5, less 0.1 of slack: 5 gives 5.4 and -4.8
        // gives -5.2.
        float gapSide;  // the path round the wall passes beyond this z (sign gives the side)
    } rows[] = {
        {&original, 1, 5.4f}, {&original, 0, 5.4f}, {&moved, 1, -5.2f},
        {&original, 0, 5.4f}, {&moved, 0, -5.2f},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.text == &original ? "original" : "moved");
        yaml = *r.text;
        const int before = NavMeshBaker::BuildCount();
        Load();
        EXPECT_LE(NavMeshBaker::BuildCount() - before, r.builds);
        ASSERT_TRUE(NavMesh::CalculatePath({-5, 0, 0}, {5, 0, 0}, path));
        // Starts false, so a path that never passes the wall's line fails as well.
        bool crossed = false;
        for (int i = 1; i < path.CornerCount(); ++i) {
            const Vec3 a = path.Corner(i - 1), b = path.Corner(i);
            if ((a.x < 0) == (b.x < 0)) continue;
            const float zAtWall = a.z + (b.z - a.z) * (0 - a.x) / (b.x - a.x);
            crossed = r.gapSide > 0 ? zAtWall > r.gapSide : zAtWall < r.gapSide;
        }
        EXPECT_TRUE(crossed) << "the path passes the wall at its open end";
        SceneManager::UnloadSceneAsync(3);
        // The unload takes effect in this frame. The mesh must be gone before the next row, or
        // that row could be answered by the mesh of this one.
        host.Frame(0.02f);
        ASSERT_FALSE(NavMesh::HasMesh());
    }
}

// The bake's grid covers the walkable ground, whatever data does with obstacles far from it.
TEST_F(Navigation_, ObstaclesFarFromTheGroundDoNotGrowTheBake) {
    const std::string farWall =
        "  - name: FarWall\n    position: [AT, 1, AT]\n    components:\n"
        "      - {type: BoxCollider, size: [2, 2, 2]}\n      - type: NavMeshObstacle\n";
    Load();
    NavGeometry ground;
    ground.AddCollider(BoxOf("Floor"), true);
    const NavMeshBaker::Grid plain = NavMeshBaker::PlanGrid(ground, *FindObjectOfType<NavMeshSurface>());
    // 20 / 0.15 is 133.3, and a part of a cell needs a whole one, which makes 134.
    EXPECT_EQ(plain.width, 134) << "20 m in cells of 0.15 m";
    SceneManager::UnloadSceneAsync(3);
    host.Frame(0.02f);
    // The second value is 2^31, one more than a 32-bit int holds, and the third is beyond any
    // 64-bit integer. Both would overflow if the wall's place were turned into a cell number
    // before being cut to the ground.
    for (const char* at : {"3000", "2147483648", "-1e30"}) {
        SCOPED_TRACE(at);
        std::string text = farWall;
        // Each call replaces the first AT still left: this one fills x and the next fills z.
        text.replace(text.find("AT"), 2, at);
        text.replace(text.find("AT"), 2, at);
        // The list of objects is the last thing in the arena's text, so the added lines continue
        // it as one more object.
        yaml = std::string(Arena) + text;
        Load();
        // A fresh copy for each distance, so the walls of earlier passes do not add up.
        NavGeometry withFar = ground;
        withFar.AddCollider(BoxOf("FarWall"), false);
        const NavMeshBaker::Grid grid = NavMeshBaker::PlanGrid(withFar, *FindObjectOfType<NavMeshSurface>());
        EXPECT_EQ(grid.width, plain.width);
        EXPECT_EQ(grid.height, plain.height);
        ASSERT_TRUE(NavMesh::CalculatePath({-5, 0, 0}, {5, 0, 0}, path)) << "the arena bakes as before";
        EXPECT_GE(path.CornerCount(), 4);
        SceneManager::UnloadSceneAsync(3);
        host.Frame(0.02f);
    }
}

// Coarser cells bake faster; the paths must stay as good: as short (within what finer cells
// already differ by), and as clear of the walls.
TEST_F(Navigation_, CellsOfThreeTenthsGivePathsAsGoodAsFinerOnes) {
    // Leaves the word CELL in the text, to be filled in by lengths before each load. The eight
    // spaces line the new key up with _agentRadius, as YAML needs.
    yaml.replace(yaml.find("_agentRadius: 0.5"), 17, "_agentRadius: 0.8\n        _cellSize: CELL");
    const Vec3 routes[][2] = {
        {{-5, 0, 0}, {5, 0, 0}},  {{-8, 0, -8}, {8, 0, -8}},   {{-9, 0, 9}, {2, 0, -9}},
        {{3, 0, 2}, {-3, 0, -9}}, {{-1.5f, 0, -9}, {9, 0, 9}}, {{8, 0, -2}, {-8, 0, 6}},
    };
    // Loads the arena with the given cell size and returns the walked length of each route, in the
    // order of routes.
    const auto lengths = [&](const char* cell) {
        std::string text = yaml;
        text.replace(text.find("CELL"), 4, cell);
        // Puts the filled text in place for the load only. The swap after Load brings back the one
        // with CELL, which the second call needs.
        std::swap(text, yaml);
        Load();
        std::swap(text, yaml);
        std::vector<float> walked;
        for (const auto& route : routes) {
            float length = 0;
            if (!NavMesh::CalculatePath(route[0], route[1], path)) {
                // ADD_FAILURE and not ASSERT, since ASSERT can only be used where the function
                // returns void and this lambda returns the lengths.
                ADD_FAILURE() << "no path at cells of " << cell;
            }
            for (int i = 1; i < path.CornerCount(); ++i) {
                const Vec3 a = path.Corner(i - 1), b = path.Corner(i);
                length += (b - a).Length();
                if ((a.x < 0) != (b.x < 0)) {
                    const float zAtWall = a.z + (b.z - a.z) * (0 - a.x) / (b.x - a.x);
                    // The wall ends at z = 5 and the radius is 0.8, so 5.8 is expected, with 0.1
                    // of slack.
                    EXPECT_GT(zAtWall, 5.7f) << "a leg passes the wall's end closer than the agent radius";
                }
            }
            // One entry for every route, even after a failure, so that index i means the same
            // route in both lists.
            walked.push_back(length);
        }
        SceneManager::UnloadSceneAsync(3);
        host.Frame(0.02f);
        return walked;
    };
    // The finer bake is the yardstick: where it walks 20, the coarser one may walk up to 20.6.
    const std::vector<float> fine = lengths("0.15");
    const std::vector<float> coarse = lengths("0.3");
    // 3 %: bakes at 0.1 and 0.15 already differ by 2 % on these routes.
    for (size_t i = 0; i < fine.size(); ++i) EXPECT_LE(coarse[i], fine[i] * 1.03f) << "route " << i;
}

// Ground beyond any arena is refused with a message, not built.
TEST_F(Navigation_, GroundTooLargeToBakeIsRefusedWithAMessage) {
    // One long side is enough: in cells of 0.15 the width goes from 134 to 13334.
    yaml.replace(yaml.find("size: [20, 1, 20]"), 17, "size: [2000, 1, 20]");
    // Made before Load, because the message is logged during the bake.
    LogCapture log;
    Load();
    EXPECT_FALSE(NavMesh::HasMesh());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "too large to bake"));
}

}  // namespace
