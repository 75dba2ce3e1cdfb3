// What the level camera shows in the real window, sideways (1280 x 720) and upright (720 x 1280):
// a small player with the walls and the nearby opponents at the start, more of the arena for a
// grown player, the arena (not the void) when looking ahead at a wall, and after the player's
// death a camera that settles outside every body. Judged by pixel statistics and the camera's
// own positions.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "WindowFixture.h"
#include "game/camera/CameraFollow.h"
#include "game/characters/PlayerCharacter.h"
#include "game/opponents/AICharacter.h"
#include "platform/Camera.h"
#include "support/ParamNames.h"

namespace {

// The tutorial test moves the player here before it measures, so the pictures start from a known
// place.
const Vec3 InTheTutorialsArena{0, 0, 15};
// A body is 1.4 across and 2 tall at scale 1.
constexpr float BodyReach = 0.7f;
// Measured upwards from the character's position, which ScreenBox takes as the bottom of the body.
constexpr float BodyHeight = 2.0f;

// Each channel may be off by less than 6, so red passes from 87 to 97.
bool IsSky(FrameCapture::Pixel p) {  // the clear colour: nothing drawn there
    return std::abs(p.r - 92) < 6 && std::abs(p.g - 82) < 6 && std::abs(p.b - 133) < 6;
}
// Bands rather than one colour, so shading is allowed for: (200, 120, 130) counts, while a
// near-white (240, 230, 235) fails on green and blue.
bool IsWall(FrameCapture::Pixel p) {  // the first level's candy bricks
    return p.r > 190 && p.g > 90 && p.g < 145 && p.b > 105 && p.b < 165;
}
// The sky's blue of about 133 is far below the 200 asked for here, so the void is not taken for
// the player.
bool IsPlayerBlue(FrameCapture::Pixel p) {
    return p.b > 200 && p.r < 120 && p.g > 90 && p.g < 200;
}

// Runs the game in each window shape and measures what the camera shows, both from captured pixels
// and by projecting world points. The projecting helpers use `camera`, and PlayerShare `player`
// too, so these must be set before any of them is called.
class WindowCameraView : public ShapedWindowTest {
protected:
    // A failed ASSERT only leaves this method, so tests call it inside ASSERT_NO_FATAL_FAILURE to
    // stop as well.
    void StartLevel() {
        ASSERT_NO_FATAL_FAILURE(OpenGame(true));
        Frames(100);  // the look-ahead settles while the player waits to make the first move
        player = PlayerCharacter::Instance();
        camera = Camera::Main();
        follow = CameraFollow::Instance();
        ASSERT_TRUE(player && camera && follow);
    }
    // The screen rectangle (pixels, y from the top) around a character's body.
    struct Box {
        // Starts inside out, so the first corner sets all four sides; Area clamps at 0, so an
        // untouched box has none.
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        float Area() const { return std::max(0.0f, x1 - x0) * std::max(0.0f, y1 - y0); }
    };
    Box ScreenBox(const Character& c) const {
        const Vec3 at = c.GetTransform().Position();
        // The x scale stands for all three axes, so the body is taken to grow evenly.
        const float s = c.GetTransform().LocalScale().x;
        Box box;
        // The bits of i pick the corner: 5 (binary 101) is +x, bottom, +z.
        for (int i = 0; i < 8; ++i) {
            const Vec3 corner =
                at + Vec3{(i & 1 ? 1.0f : -1.0f) * BodyReach * s, (i & 2 ? BodyHeight * s : 0.0f),
                          (i & 4 ? 1.0f : -1.0f) * BodyReach * s};
            const Vec3 v = camera->WorldToViewportPoint(corner);
            const float x = v.x * static_cast<float>(GetParam().width);
            // Viewport y runs upwards and pixels run downwards: 0.75 in a 720 high window is row
            // 180.
            const float y = (1.0f - v.y) * static_cast<float>(GetParam().height);
            // The box is not clipped to the window, so a body partly out of view shows up as a
            // side beyond its edge.
            box = {std::min(box.x0, x), std::min(box.y0, y), std::max(box.x1, x), std::max(box.y1, y)};
        }
        return box;
    }
    bool InView(Vec3 world) const {
        const Vec3 v = camera->WorldToViewportPoint(world);
        // z must be positive because a point behind the camera could still project to x and y
        // between 0 and 1.
        return v.z > 0 && v.x > 0 && v.x < 1 && v.y > 0 && v.y < 1;
    }
    // Of the picture: the share the player's body covers, by its pixels inside its screen box.
    float PlayerShare(const FrameCapture& frame) const {
        const Box b = ScreenBox(*player);
        // The far corner is exclusive, so 1 is added to keep the pixel in which the truncated edge
        // lies.
        const int n = Count(frame, static_cast<int>(b.x0), static_cast<int>(b.y0), static_cast<int>(b.x1) + 1,
                            static_cast<int>(b.y1) + 1, IsPlayerBlue);
        return static_cast<float>(n) / static_cast<float>(frame.width * frame.height);
    }
    // Of the whole picture: both shapes have 921,600 pixels, so a share of 0.01 means 9,216 of
    // them in either.
    float Share(const FrameCapture& frame, bool (*test)(FrameCapture::Pixel)) const {
        return static_cast<float>(Count(frame, 0, 0, frame.width, frame.height, test)) /
               static_cast<float>(frame.width * frame.height);
    }
    // Wanted after a change of fat or position, since the camera takes a number of frames to
    // follow.
    void Settle(int frames = 240) { Frames(frames); }
    // The shape's label is part of the name, as in "camera-start-Sideways", so the two shapes keep
    // separate pictures.
    std::string Name(const char* what) const {
        return std::string("camera-") + what + "-" + GetParam().label;
    }

    // Pointers to the game's own objects, not owned here and null until the game has been opened.
    PlayerCharacter* player = nullptr;
    Camera* camera = nullptr;
    CameraFollow* follow = nullptr;
};

TEST_P(WindowCameraView, AtTheStartThePlayerIsSmallWithTheWallsAndTheNearbyOpponentsInView) {
    ASSERT_NO_FATAL_FAILURE(StartLevel());
    const FrameCapture frame = window->Capture();
    Keep(frame, Name("start"));
    const float share = PlayerShare(frame);
    // Together with the next limit this allows about 2,765 to 27,648 blue pixels.
    EXPECT_GT(share, 0.003f) << "the player is drawn";
    EXPECT_LE(share, 0.03f) << "and small";
    // The box also holds background around the body, hence the looser limit.
    EXPECT_LE(ScreenBox(*player).Area() / static_cast<float>(frame.width * frame.height), 0.07f)
        << "even the box around its body";
    EXPECT_GT(Share(frame, IsWall), 0.01f) << "walls in view";
    EXPECT_LT(Share(frame, IsSky), 0.2f) << "little of the void beyond them";
    const Vec3 here = player->GetTransform().Position();
    int near = 0;
    for (const AICharacter* rival : FindObjectsOfType<AICharacter>()) {
        const Vec3 there = rival->GetTransform().Position();
        if (Vec3::Distance(here, there) > 16.0f) continue;
        ++near;
        // One unit above the position is the middle of a body at scale 1.
        EXPECT_TRUE(InView(there + Vec3{0, 1, 0}))
            << rival->GetSceneObject().Name() << " is near and in view";
    }
    // Without this the loop would pass even if no opponent had been close enough to check.
    EXPECT_GT(near, 0) << "someone is near at the start";
}

TEST_P(WindowCameraView, AGrownPlayerSeesMoreOfTheArenaYetNotAllOfIt) {
    ASSERT_NO_FATAL_FAILURE(StartLevel());
    // Zoom and visible ground are both read before the player grows, as the baseline for the
    // comparisons below.
    const float startZoom = follow->CurrentZoom();
    const auto groundInView = [&] {
        int n = 0;
        // Samples the floor every 2 units: 30 values of x by 24 of z, 720 points in all.
        for (int x = -29; x <= 29; x += 2)
            for (int z = -23; z <= 23; z += 2) n += InView({static_cast<float>(x), 0, static_cast<float>(z)});
        return n;
    };
    const int startGround = groundInView();
    player->SetFat(150);
    Settle();
    const FrameCapture frame = window->Capture();
    Keep(frame, Name("grown"));
    EXPECT_GT(follow->CurrentZoom(), startZoom + 3) << "the view pulled back";
    EXPECT_GT(groundInView(), startGround) << "more of the arena in view";
    // A single point out of view is enough: 719 passes, 720 fails.
    EXPECT_LT(groundInView(), 30 * 24) << "but not all of it: opponents out of sight still gain";
    EXPECT_LE(PlayerShare(frame), 0.2f) << "a giant, yet most of the picture still shows the arena";
}

TEST_P(WindowCameraView, LookingAheadAtAWallKeepsTheArenaInThePicture) {
    ASSERT_NO_FATAL_FAILURE(StartLevel());
    for (const Vec3 facing : {Vec3{1, 0, 0}, Vec3{0, 0, 1}}) {
        SCOPED_TRACE(facing.x > 0 ? "east wall" : "north wall");
        // Puts the player 1 unit short of the limits used below, at x 29 of 30 or z 23 of 24.
        player->GetTransform().SetPosition(facing * (facing.x > 0 ? 29.0f : 23.0f));
        player->SetTargetLookRotation(facing);
        Settle();
        const FrameCapture frame = window->Capture();
        Keep(frame, Name(facing.x > 0 ? "east-wall" : "north-wall"));
        EXPECT_LT(Share(frame, IsSky), 0.5f) << "mostly arena, not the void";
        EXPECT_TRUE(InView(player->GetTransform().Position())) << "with the player in it";
        const Vec3 rig = follow->GetTransform().Position();
        // The dot product with a unit vector gives the rig's coordinate towards the wall, so it
        // may reach 24.1 in the east and 18.1 in the north.
        EXPECT_LE(Vec3::Dot(rig, facing), (facing.x > 0 ? 30.0f : 24.0f) - 5.9f)
            << "the rig stays over the floor";
    }
}

TEST_P(WindowCameraView, AfterThePlayersDeathTheCameraSettlesOutsideEveryBody) {
    ASSERT_NO_FATAL_FAILURE(StartLevel());
    player->SetFat(80);
    Settle();
    const float zoom = follow->CurrentZoom();
    // Taking away exactly what the player has leaves it nothing, which kills it; the zoom was read
    // before, while it was alive.
    player->RemoveFat(player->CurrentFatAmount());
    ASSERT_TRUE(player->IsDead());
    Settle();
    const Vec3 rig = follow->GetTransform().Position();
    // A second reading 60 frames later shows whether the rig is still moving.
    Frames(60);
    EXPECT_LT(Vec3::Distance(follow->GetTransform().Position(), rig), 0.05f) << "the camera has settled";
    EXPECT_GT(follow->CurrentZoom(), zoom - 0.5f) << "and did not sink onto the bodies";
    const Vec3 eye = camera->GetTransform().Position();
    for (const Character* c : FindObjectsOfType<Character>()) {
        const Vec3 at = c->GetTransform().Position();
        const float s = c->GetTransform().LocalScale().x;
        // The same body box as in ScreenBox: at scale 2 it reaches 1.4 to each side and 4 up. All
        // three conditions must hold, so an eye straight above a body is outside it.
        const bool inside = std::abs(eye.x - at.x) < BodyReach * s &&
                            std::abs(eye.z - at.z) < BodyReach * s && eye.y < at.y + BodyHeight * s;
        EXPECT_FALSE(inside) << "the camera is inside " << c->GetSceneObject().Name();
    }
    const FrameCapture frame = window->Capture();
    Keep(frame, Name("dead"));
    EXPECT_GT(DistinctColours(frame), 200) << "a scene, not a body's inside";
}

// The tutorial's camera stands nearer a small player than a level's and pulls back faster as it
// grows: a grown player in the tutorial's arena stays readable without filling the picture.
TEST_P(WindowCameraView, InTheTutorialAGrownPlayerStaysReadableWithoutFillingThePicture) {
    // StartLevel would open the level, so the tutorial is opened and the pointers are set here.
    ASSERT_NO_FATAL_FAILURE(OpenGame(false));
    Frames(10);
    player = PlayerCharacter::Instance();
    camera = Camera::Main();
    follow = CameraFollow::Instance();
    ASSERT_TRUE(player && camera && follow);
    player->GetTransform().SetPosition(InTheTutorialsArena);
    for (const float fat : {150.0f, 200.0f}) {
        SCOPED_TRACE(fat);
        player->SetFat(fat);
        Settle();
        const FrameCapture frame = window->Capture();
        // 175 lies between the two amounts, so each picture gets its own name.
        Keep(frame, Name(fat < 175.0f ? "tutorial-150" : "tutorial-200"));
        const Box box = ScreenBox(*player);
        const float width = static_cast<float>(frame.width), height = static_cast<float>(frame.height);
        EXPECT_GE(PlayerShare(frame), 0.02f) << "readable: the player is a good size";
        EXPECT_TRUE(box.x0 >= 0 && box.y0 >= 0 && box.x1 <= width && box.y1 <= height)
            << "and wholly in view";
        EXPECT_LE(PlayerShare(frame), 0.06f) << "yet most of the picture shows the arena";
        EXPECT_LE(box.Area() / (width * height), 0.15f) << "even the box around its body";
        // At most 360 pixels in the upright window and 640 in the sideways one.
        EXPECT_LE(box.x1 - box.x0, 0.5f * width) << "which leaves the sides of a tall picture free";
    }
}

// Both windows fit on the 1600 x 1400 screen; the upright one needs 1280 of its rows.
INSTANTIATE_TEST_SUITE_P(Shapes, WindowCameraView,
                         ::testing::Values(WindowShape{"Sideways", 1280, 720, "1600x1400x24"},
                                           WindowShape{"Upright", 720, 1280, "1600x1400x24"}),
                         LabelName());

}  // namespace
