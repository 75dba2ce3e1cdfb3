#include "game/camera/GameCamera.h"

#include <algorithm>
#include <cmath>

#include "platform/Registry.h"

REGISTER_COMPONENT(GameCamera);

void GameCamera::Describe(TypeBuilder<GameCamera>& type) {
    type.TakesNoSteps().Field("_camera", &GameCamera::_camera);
}

Vec3 GameCamera::ViewportPoint(Vec3 world) const {
    const ::Camera* camera = _camera.Get();
    if (!camera) return {0.5f, 0.5f, 1.0f};
    const Vec3 v = camera->WorldToViewportPoint(world);
    if (v.z > 0.0f) return v;
    // Un-mirror: the point lies on the far side of the centre from where it was projected.
    Vec2 side{0.5f - v.x, 0.5f - v.y};
    const float reach = std::max(std::fabs(side.x), std::fabs(side.y));
    side = reach > 1e-6f ? side * (1.0f / reach) : Vec2{0.0f, -1.0f};  // straight behind: below
    return {0.5f + side.x * BehindCameraViewDistance, 0.5f + side.y * BehindCameraViewDistance, v.z};
}

Vec3 GameCamera::ViewportPointOf(Vec3 world) {
    const GameCamera* game = Instance();
    return game ? game->ViewportPoint(world) : Vec3{0.5f, 0.5f, 1.0f};
}
