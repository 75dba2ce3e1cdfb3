#include "game/camera/CameraFollow.h"

#include "game/characters/PlayerCharacter.h"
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
        .Field("_pointToFollow", &CameraFollow::_pointToFollow);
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
}

void CameraFollow::OnPhysicsStep() {
    const PlayerCharacter* player = PlayerCharacter::Instance();
    if (!player) return;  // nothing to follow
    const float dt = Time::FixedDeltaTime();

    _sugarRushZoomDest = !_isPlayerDead && player->IsSugarRushActive() ? _sugarRushZoom : 0.0f;
    _sugarRushZoomOffset = Mathf::Lerp(_sugarRushZoomOffset, _sugarRushZoomDest, _sugarRushZoomLerpSpeed * dt);

    const Transform& target = player->GetTransform();
    const float s = target.LocalScale().x;
    const Vec3 offsetTarget = target.Forward() * (s * LookAheadPerScale + LookAheadBase);
    _followOffsetPos += (offsetTarget - _followOffsetPos) * Mathf::Clamp01(_moveOffsetLerpSpeed * dt);

    Transform& rig = GetTransform();
    const Vec3 r = rig.Position();
    rig.SetPosition(r + (target.Position() + _followOffsetPos - r) * Mathf::Clamp01(_moveLerpSpeed * dt));

    if (Transform* camera = _cameraTr.Get()) {
        const float zoom = _defaultZoom + _cameraExtraZoomOffset + _sugarRushZoomOffset;
        const Vec3 c = camera->LocalPosition();
        camera->SetLocalPosition(c + (Vec3{0.0f, 0.0f, -zoom} - c) * Mathf::Clamp01(_zoomLerpSpeed * dt));
    }
}

REGISTER_COMPONENT(CameraFollow);
