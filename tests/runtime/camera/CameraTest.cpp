// The perspective camera: world points to view coordinates and screen pixels, and back.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/Camera.h"
#include "platform/SceneObject.h"
#include "runtime/core/Host.h"
#include "runtime/input/InputFeed.h"

namespace {

::testing::AssertionResult Near(Vec3 actual, Vec3 expected, float tolerance = 1e-4f) {
    // Strict comparison on each axis, so a NaN coordinate fails here instead of slipping through.
    if (std::fabs(actual.x - expected.x) < tolerance && std::fabs(actual.y - expected.y) < tolerance &&
        std::fabs(actual.z - expected.z) < tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not (" << expected.x << ", "
           << expected.y << ", " << expected.z << ")";
}

// Fixture for cameras placed in a headless host, whose screen is 1280 by 720 unless a test sets
// another size; the pixel numbers below depend on that.
class CameraTest : public ::testing::Test {
protected:
    Camera* MakeCamera(Vec3 position, Quat rotation, const char* name = "Camera") {
        SceneObject* object = SceneObject::Create(name);
        object->GetTransform().SetLocalPositionAndRotation(position, rotation);
        return object->AddComponent<Camera>();
    }

    Host host{HostOptions::Headless()};
    // Half the view's height and width at 10 units, for the 60 degree default on a 16:9 screen.
    const float halfHeight = 10 * std::tan(30 * Deg2Rad);
    // Computed from halfHeight, so it must stay declared after it. The two come to about 10.26 and
    // 5.77 units.
    const float halfWidth = halfHeight * 1280.0f / 720.0f;
};

TEST_F(CameraTest, PointsInFrontProjectOntoTheVisibleScreen) {
    const Camera* camera = MakeCamera({0, 0, 0}, Quat::Identity());
    // Viewport x and y run from 0 at the lower left to 1 at the upper right, and z is the distance
    // ahead. At 20 units the view is twice as wide, so halfWidth covers half the way to the edge:
    // 0.5 + 0.5 * 0.5 = 0.75.
    const struct {
        const char* name;
        Vec3 world;
        Vec3 viewport;
    } cases[] = {
        {"straight ahead", {0, 0, 10}, {0.5f, 0.5f, 10}},
        {"top edge", {0, halfHeight, 10}, {0.5f, 1, 10}},
        {"right edge", {halfWidth, 0, 10}, {1, 0.5f, 10}},
        {"lower-left corner", {-halfWidth, -halfHeight, 10}, {0, 0, 10}},
        {"twice as far, half as far out", {halfWidth, 0, 20}, {0.75f, 0.5f, 20}},
        {"beyond the right edge", {2 * halfWidth, 0, 10}, {1.5f, 0.5f, 10}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(Near(camera->WorldToViewportPoint(c.world), c.viewport));
        const Vec3 screen = camera->WorldToScreenPoint(c.world);
        // Floats near 1920, the largest pixel value here, are about 0.0001 apart, so the default
        // tolerance would be too tight.
        EXPECT_TRUE(Near(screen, {c.viewport.x * 1280, c.viewport.y * 720, c.viewport.z}, 1e-2f));
    }
}

TEST_F(CameraTest, APointBehindTheCameraHasANegativeDepth) {
    const Camera* camera = MakeCamera({0, 0, 0}, Quat::Identity());
    // Dividing by the negative depth flips the sign: a point to the right lands on the left edge,
    // 0.5 - 0.5 = 0. An x and y between 0 and 1 therefore say nothing about visibility unless z is
    // positive too.
    const Vec3 behind = camera->WorldToViewportPoint({halfWidth, 0, -10});
    EXPECT_FLOAT_EQ(behind.z, -10);
    EXPECT_NEAR(behind.x, 0.0f, 1e-4f) << "mirrored through the centre";
    const Vec3 inPlane = camera->WorldToViewportPoint({1, 1, 0});
    EXPECT_TRUE(std::isfinite(inPlane.x) && std::isfinite(inPlane.y))
        << "a point beside the lens stays finite";
}

TEST_F(CameraTest, TheLevelCameraLooksDownWithWorldXRightAndZUp) {
    // The view direction is straight down, so the choice of up decides how the picture is turned.
    // One unit along x must move the point right only, and one along z up only.
    const Camera* camera = MakeCamera({2, 20, 3}, Quat::LookRotation(Vec3::Down()));
    EXPECT_TRUE(Near(camera->WorldToViewportPoint({2, 0, 3}), {0.5f, 0.5f, 20}));
    const Vec3 east = camera->WorldToViewportPoint({3, 0, 3});
    const Vec3 north = camera->WorldToViewportPoint({2, 0, 4});
    EXPECT_GT(east.x, 0.5f);
    EXPECT_NEAR(east.y, 0.5f, 1e-5f);
    EXPECT_GT(north.y, 0.5f);
    EXPECT_NEAR(north.x, 0.5f, 1e-5f);
}

TEST_F(CameraTest, TheViewFollowsTheScreenShapeAndTheFieldOfView) {
    Camera* camera = MakeCamera({0, 0, 0}, Quat::Identity());
    InputFeed::SetScreenSize(720, 1280);  // portrait
    // The camera follows the new size without being told. The field of view stays vertical, so the
    // half height is unchanged and the half width shrinks to about 3.25.
    EXPECT_TRUE(
        Near(camera->WorldToViewportPoint({halfHeight * 720.0f / 1280.0f, halfHeight, 10}), {1, 1, 10}));
    camera->SetFieldOfView(90);
    EXPECT_TRUE(Near(camera->WorldToViewportPoint({0, 10, 10}), {0.5f, 1, 10}));
}

// Fitted to the shorter side, the field of view spans the height of a wide screen and the width
// of a tall one; the angle the picture spans vertically is the one the projection uses.
TEST_F(CameraTest, FittedToTheShorterSideTheFieldOfViewSpansATallScreensWidth) {
    Camera* camera = MakeCamera({0, 0, 0}, Quat::Identity());
    camera->SetFitsShorterSide(true);
    const struct {
        const char* name;
        int width, height;
        Vec3 world;  // a point that lies on the screen's top right corner
    } cases[] = {
        {"wide: the height", 1280, 720, {halfWidth, halfHeight, 10}},
        {"tall: the width", 720, 1280, {halfHeight, halfHeight * 1280.0f / 720.0f, 10}},
        {"square: both", 800, 800, {halfHeight, halfHeight, 10}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        InputFeed::SetScreenSize(c.width, c.height);
        EXPECT_TRUE(Near(camera->WorldToViewportPoint(c.world), {1, 1, 10}));
        const float aspect = static_cast<float>(c.width) / static_cast<float>(c.height);
        // The function gives the full vertical angle, so half of it spans the corner's y at 10
        // units: for the tall screen about 91.5 degrees, whose half has a tangent of about 1.026,
        // giving 10.26.
        const float tanHalf = std::tan(camera->VerticalFieldOfView(aspect) * 0.5f * Deg2Rad);
        EXPECT_NEAR(tanHalf * 10, c.world.y, 1e-3f);
    }
    camera->SetFitsShorterSide(false);
    EXPECT_FLOAT_EQ(camera->VerticalFieldOfView(720.0f / 1280.0f), 60.0f) << "unfitted: always the height";
}

TEST_F(CameraTest, ScreenPointsGoBackAsRaysThroughWhatTheyShow) {
    const Camera* camera = MakeCamera({1, 5, -4}, Quat::Euler(30, 20, 0));
    const Vec3 target{3, 1, 6};
    const Vec3 screen = camera->WorldToScreenPoint(target);
    const Ray ray = camera->ScreenPointToRay({screen.x, screen.y});
    EXPECT_TRUE(Near(ray.origin, {1, 5, -4}));
    EXPECT_NEAR(ray.direction.Length(), 1.0f, 1e-5f);
    // GetPoint is given a distance, which reaches the target only because the direction has unit
    // length.
    EXPECT_TRUE(Near(ray.GetPoint(Vec3::Distance(ray.origin, target)), target, 1e-3f));

    const Vec3 viewport = camera->WorldToViewportPoint(target);
    // The depth in z is what lets a viewport point go back to one world point instead of a ray.
    EXPECT_TRUE(Near(camera->ViewportToWorldPoint(viewport), target, 1e-3f));

    const Ray centre = camera->ScreenPointToRay({640, 360});
    EXPECT_TRUE(Near(centre.direction, camera->GetTransform().Forward()));
}

TEST_F(CameraTest, TheMainCameraIsTheTaggedOneElseTheLowestDepth) {
    EXPECT_EQ(Camera::Main(), nullptr);
    Camera* high = MakeCamera({}, Quat::Identity(), "High");
    high->SetDepth(3);
    Camera* low = MakeCamera({}, Quat::Identity(), "Low");
    low->SetDepth(-1);
    EXPECT_EQ(Camera::Main(), low);
    high->GetSceneObject().SetTag("MainCamera");
    EXPECT_EQ(Camera::Main(), high);
    // An inactive camera is passed over even when tagged, so the choice falls back to depth.
    high->GetSceneObject().SetActive(false);
    EXPECT_EQ(Camera::Main(), low);
}

}  // namespace
