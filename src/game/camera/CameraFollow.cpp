#include "game/camera/CameraFollow.h"

#include <algorithm>
#include <cmath>

#include "game/characters/PlayerCharacter.h"
#include "platform/Camera.h"
#include "platform/Registry.h"
#include "platform/Time.h"

void CameraFollow::Describe(TypeBuilder<CameraFollow>& type) {
    type.Field("_cameraTr", &CameraFollow::_cameraTr)
        .Field("_moveLerpSpeed", &CameraFollow::_moveLerpSpeed)
        .Field("_moveOffsetLerpSpeed", &CameraFollow::_moveOffsetLerpSpeed)
        .Field("_zoomLerpSpeed", &CameraFollow::_zoomLerpSpeed)
        .Field("_playerScaleZoomCoef", &CameraFollow::_playerScaleZoomCoef)
        .Field("_defaultZoom", &CameraFollow::_defaultZoom)
        .Field("_sugarRushZoom", &CameraFollow::_sugarRushZoom)
        .Field("_sugarRushZoomLerpSpeed", &CameraFollow::_sugarRushZoomLerpSpeed)
        .Field("_pointToFollow", &CameraFollow::_pointToFollow)
        .Field("_lookBounds", &CameraFollow::_lookBounds)
        .Field("_lookBoundsInset", &CameraFollow::_lookBoundsInset)
        .Range(0.0, 1e6)
        .Field("_keepPlayerInPicture", &CameraFollow::_keepPlayerInPicture);
}

void CameraFollow::SetExtraOffset(float playerScale) {
    if (_isPlayerDead) return;
    _cameraExtraZoomOffset = _playerScaleZoomCoef * playerScale;
}

float CameraFollow::CurrentZoom() const {
    const Transform* camera = _cameraTr.Get();
    return camera ? -camera->LocalPosition().z : 0.0f;
}

void CameraFollow::OnFirstFrame() {
    if (PlayerCharacter* player = PlayerCharacter::Instance())
        player->Event_OnDie.Subscribe(this, &CameraFollow::OnPlayerDie);
}

void CameraFollow::OnPlayerDie(Character* character) {
    character->Event_OnDie.Unsubscribe(this, &CameraFollow::OnPlayerDie);
    _isPlayerDead = true;
    // The fatal loss has just shrunk the player and the size addition with it; the eased zoom
    // still shows the player as it was, and there the camera stays.
    _cameraExtraZoomOffset =
        std::max(_cameraExtraZoomOffset, CurrentZoom() - _defaultZoom - _sugarRushZoomOffset);
}

Vec3 CameraFollow::KeptOverFloor(Vec3 goal) const {
    bool any = false;
    Vec3 lo, hi;
    for (const Ref<Collider>& ref : _lookBounds) {
        const Collider* collider = ref.Get();
        if (!collider || !collider->GetSceneObject().ActiveInHierarchy()) continue;
        const Bounds b = collider->WorldBounds();
        const Vec3 mn = b.Min(), mx = b.Max();
        lo = any ? Vec3{std::min(lo.x, mn.x), 0.0f, std::min(lo.z, mn.z)} : mn;
        hi = any ? Vec3{std::max(hi.x, mx.x), 0.0f, std::max(hi.z, mx.z)} : mx;
        any = true;
    }
    if (!any) return goal;
    // Inside the edges by the inset; a floor narrower than twice the inset keeps its middle.
    const auto keep = [this](float v, float a, float b) {
        const float inset = std::min(_lookBoundsInset, 0.5f * (b - a));
        return Mathf::Clamp(v, a + inset, b - inset);
    };
    return {keep(goal.x, lo.x, hi.x), goal.y, keep(goal.z, lo.z, hi.z)};
}

Vec3 CameraFollow::KeptWithPlayerInPicture(Vec3 goal, Vec3 p, float s) {
    if (!_keepPlayerInPicture) return goal;
    const Transform* cameraTr = _cameraTr.Get();
    if (cameraTr && !_camera) _camera = cameraTr->GetSceneObject().GetComponent<Camera>();
    const Camera* camera = _camera.Get();
    if (!cameraTr || !camera) return goal;
    // The camera looks at the rig point from `d` away, pitched down by `pitch`, `t` the tangent
    // of half its vertical field of view. The figure reaches `r` around p on the ground and
    // stands `h` high.
    const float d = _defaultZoom + _cameraExtraZoomOffset + _sugarRushZoomOffset;
    const float aspect = camera->Aspect();
    const float t = std::tan(camera->VerticalFieldOfView(aspect) * 0.5f * Deg2Rad);
    const float sinPitch = Mathf::Clamp(-cameraTr->Forward().y, 0.1f, 1.0f);
    const float cosPitch = std::sqrt(1.0f - sinPitch * sinPitch);
    const float r = FigureHalfWidthPerScale * s;
    const float h = FigureHeightPerScale * s;
    // Where the rig may stand, from the player: towards the camera while the ground in front of
    // the figure shows; away from it while the top of the figure's back shows (unbounded where
    // the view reaches the horizon); then sideways while the figure's sides, widest at half its
    // height and so nearer the camera than the rig point, are within the picture's half width.
    const float towards = d * t / (sinPitch + t * cosPitch) - r;
    const float horizon = sinPitch - t * cosPitch;
    const float away = horizon > 0.0f ? (t * d - h * (t * sinPitch + cosPitch)) / horizon - r : goal.z - p.z;
    // A figure larger than the picture keeps the player in the middle of what it allows.
    const auto keep = [](float v, float lo, float hi) {
        return lo <= hi ? Mathf::Clamp(v, lo, hi) : 0.5f * (lo + hi);
    };
    const float z = keep(goal.z, p.z - away, p.z + towards);
    const float depth = d + (p.z - z) * cosPitch - 0.5f * h * sinPitch;
    const float side = std::max(0.0f, depth * t * aspect - r);
    return {keep(goal.x, p.x - side, p.x + side), goal.y, z};
}

void CameraFollow::OnPhysicsStep() {
    const PlayerCharacter* player = PlayerCharacter::Instance();
    if (!player) return;  // nothing to follow
    const float dt = Time::FixedDeltaTime();

    _sugarRushZoomDest = !_isPlayerDead && player->IsSugarRushActive() ? _sugarRushZoom : 0.0f;
    _sugarRushZoomOffset =
        Mathf::Lerp(_sugarRushZoomOffset, _sugarRushZoomDest, _sugarRushZoomLerpSpeed * dt);

    const Transform& target = player->GetTransform();
    const float s = target.LocalScale().x;
    const Vec3 offsetTarget = target.Forward() * (s * LookAheadPerScale + LookAheadBase);
    _followOffsetPos += (offsetTarget - _followOffsetPos) * Mathf::Clamp01(_moveOffsetLerpSpeed * dt);

    Transform& rig = GetTransform();
    const Vec3 r = rig.Position();
    const Vec3 goal =
        KeptWithPlayerInPicture(KeptOverFloor(target.Position() + _followOffsetPos), target.Position(), s);
    rig.SetPosition(r + (goal - r) * Mathf::Clamp01(_moveLerpSpeed * dt));

    if (Transform* camera = _cameraTr.Get()) {
        const float zoom = _defaultZoom + _cameraExtraZoomOffset + _sugarRushZoomOffset;
        const Vec3 c = camera->LocalPosition();
        camera->SetLocalPosition(c + (Vec3{0.0f, 0.0f, -zoom} - c) * Mathf::Clamp01(_zoomLerpSpeed * dt));
    }
}

REGISTER_COMPONENT(CameraFollow);
