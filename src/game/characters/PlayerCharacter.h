#pragma once
#include <vector>

#include "game/characters/Character.h"
#include "platform/World.h"

class JoystickInputController;

// The character the human steers with the joystick. Its first move starts the level.
class PlayerCharacter final : public Character, public Singleton<PlayerCharacter> {
public:
    static void Describe(TypeBuilder<PlayerCharacter>& type);

    using Deleg_Move = Event<>;
    Deleg_Move Event_FirstMove;
    Deleg_Move Event_Move;

    // The tutorial freezes and releases the player with this.
    void SetCanMove(bool canMove);
    void DeactivateIt();
    bool CanMove() const { return _canMove; }
    bool IsPlayer() const override { return true; }

protected:
    void OnCreate() override;
    void OnFirstFrame() override;
    void MySugarRushStart() override;

private:
    void OnJoystickUpdate(Vec2 normalizedAxis);
    void OnFatChange(Character* character, float curFat);
    void OnDie(Character* character);
    void OnLevelFinish(bool isSuccess);
    void SetJoystickActive(bool active);

    Ref<JoystickInputController> _joystick;
    Ref<Transform> _pointForCameraFollow;
    bool _showSugarRushStartUI = true;
    std::vector<Ref<SceneObject>> _hats;
    bool _canMove = true;
    bool _isFirstMoveDone = false;
};
