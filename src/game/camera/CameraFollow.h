#pragma once
#include <vector>

#include "platform/Math.h"
#include "platform/Physics.h"
#include "platform/RegistryFwd.h"
#include "platform/Transform.h"
#include "platform/World.h"

class Camera;
class Character;

// The camera rig: it follows the player a little ahead along its facing, and pulls the camera
// back along its depth axis as the player grows and while the player is in sugar rush. All the
// easing runs in the physics step. Where the scene names the floor it looks at, the rig's goal
// stays over that floor, so looking ahead at a wall never turns the picture to the void beyond;
// once the player has died the zoom holds, so the camera does not sink onto the bodies around.
class CameraFollow final : public Component, public Singleton<CameraFollow> {
public:
    static void Describe(TypeBuilder<CameraFollow>& type);

    // The rig point leads the player by this much, plus a share of the player's scale.
    static constexpr float LookAheadBase = 2.8f;
    static constexpr float LookAheadPerScale = 0.95f;
    // Half the width of a character's figure per unit of its size (a fat body is wider than its
    // capsule), with a little room: what the picture keeps of the player around its position.
    static constexpr float FigureHalfWidthPerScale = 0.9f;
    // The height of a character's figure per unit of its size (its capsule stands 2 high, and a
    // fat body rounds out above it a little).
    static constexpr float FigureHeightPerScale = 2.0f;

    void SetPointToFollow(Transform* tr) { _pointToFollow = tr; }
    // The camera pulls back as the player grows (not after its death: a dead player shrinks).
    void SetExtraOffset(float playerScale);
    // The present, eased distance from the rig point back to the camera.
    float CurrentZoom() const;

    Transform* PointToFollow() const { return _pointToFollow.Get(); }
    float CameraExtraZoomOffset() const { return _cameraExtraZoomOffset; }
    float SugarRushZoomOffset() const { return _sugarRushZoomOffset; }
    Vec3 FollowOffsetPos() const { return _followOffsetPos; }
    bool IsPlayerDead() const { return _isPlayerDead; }

protected:
    void OnFirstFrame() override;
    void OnPhysicsStep() override;

private:
    void OnPlayerDie(Character* character);
    // The point the rig closes on: `goal`, kept over the floor it looks at, if any.
    Vec3 KeptOverFloor(Vec3 goal) const;
    // `goal`, moved towards the player `p` of size `s` as far as it takes to keep the player's
    // whole figure in the picture the camera will show from there.
    Vec3 KeptWithPlayerInPicture(Vec3 goal, Vec3 p, float s);

    Ref<Transform> _cameraTr;
    float _moveLerpSpeed = 6.0f;
    float _moveOffsetLerpSpeed = 3.0f;
    float _zoomLerpSpeed = 3.0f;
    float _playerScaleZoomCoef = 12.0f;
    float _defaultZoom = 3.0f;
    float _sugarRushZoom = 3.0f;
    float _sugarRushZoomLerpSpeed = 3.0f;
    Ref<Transform> _pointToFollow;
    float _cameraExtraZoomOffset = 0.0f;
    float _sugarRushZoomDest = 0.0f;
    float _sugarRushZoomOffset = 0.0f;
    bool _isPlayerDead = false;
    Vec3 _followOffsetPos;
    // The floor the rig looks at (colliders whose bounds together span it; none: anywhere), and
    // how far inside its edges the rig's goal stays.
    std::vector<Ref<Collider>> _lookBounds;
    float _lookBoundsInset = 0.0f;
    // Whether the look-ahead and the floor give way where they would push the player out of the
    // picture (a tall screen is narrow: looking ahead sideways there hides a grown player).
    bool _keepPlayerInPicture = false;
    // The camera under `_cameraTr`, found once rather than looked up every step.
    Ref<Camera> _camera;
};
