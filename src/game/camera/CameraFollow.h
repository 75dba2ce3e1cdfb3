#pragma once
#include "platform/Reflection.h"
#include "platform/Transform.h"
#include "platform/World.h"

// The follow camera rig. So far: what the player hands it (its follow point and its size).
class CameraFollow final : public Component, public Singleton<CameraFollow> {
public:
    static void Describe(TypeBuilder<CameraFollow>& type);

    void SetPointToFollow(Transform* tr) { _pointToFollow = tr; }
    // The camera pulls back as the player grows.
    void SetExtraOffset(float playerScale) { _cameraExtraZoomOffset = _playerScaleZoomCoef * playerScale; }

    Transform* PointToFollow() const { return _pointToFollow.Get(); }
    float CameraExtraZoomOffset() const { return _cameraExtraZoomOffset; }

private:
    float _playerScaleZoomCoef = 12.0f;
    Ref<Transform> _pointToFollow;
    float _cameraExtraZoomOffset = 0.0f;
};
