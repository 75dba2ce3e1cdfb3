/*
 * Adds stick control, camera, hats and rush effects to the shared character. Each joystick update
 * becomes an impulse and a new facing, unless the player may not move or is being pushed. Fat
 * changes move the camera, and death or the end of the level switches the stick off.
 */
#include "game/characters/PlayerCharacter.h"

#include "game/camera/CameraFollow.h"
#include "game/flow/LevelController.h"
#include "game/food/LevelFoodManager.h"
#include "game/hud/FoodFever.h"
#include "game/hud/UIManager.h"
#include "game/input/JoystickInputController.h"
#include "game/progression/SkinManager.h"
#include "platform/Audio.h"
#include "platform/Haptics.h"
#include "platform/Physics.h"
#include "platform/Registry.h"

void PlayerCharacter::Describe(TypeBuilder<PlayerCharacter>& type) {
    type.Base<Character>()
        .Field("_joystick", &PlayerCharacter::_joystick)
        .Required()
        .Field("_pointForCameraFollow", &PlayerCharacter::_pointForCameraFollow)
        .Field("_showSugarRushStartUI", &PlayerCharacter::_showSugarRushStartUI)
        .Field("_hats", &PlayerCharacter::_hats);
}

void PlayerCharacter::OnCreate() {
    // The base step comes first, as it records the damping and subscribes to contacts.
    Character::OnCreate();
    if (_joystick) _joystick->Event_OnUpdate.Subscribe(this, &PlayerCharacter::OnJoystickUpdate);
    SetCanMove(true);
    Event_CurrentFatChange.Reserve(LevelFoodManager::ExpectedFoods);  // every food listens
    // Subscribed before the first frame sets the initial fat, so the camera is fitted to the
    // starting size too.
    Event_CurrentFatChange.Subscribe(this, &PlayerCharacter::OnFatChange);
    Event_OnDie.Subscribe(this, &PlayerCharacter::OnDie);
    if (CameraFollow* camera = CameraFollow::Instance())
        camera->SetPointToFollow(_pointForCameraFollow.Get());
    if (LevelController* level = LevelController::Instance())
        level->Event_LevelFinish.Subscribe(this, &PlayerCharacter::OnLevelFinish);
}

// Hat k of the progression is the (k-1)-th hat object; 0 wears none.
void PlayerCharacter::OnFirstFrame() {
    Character::OnFirstFrame();
    const SkinManager* skins = SkinManager::Instance();
    const int hatIndex = skins ? skins->CurrentHatIndex() : 0;
    // Visits all hats, so those not chosen are switched off. Index 3 turns on _hats[2]; index 0
    // compares with -1 and matches none.
    for (size_t i = 0; i < _hats.size(); ++i)
        if (SceneObject* hat = _hats[i].Get()) hat->SetActive(static_cast<int>(i) == hatIndex - 1);
}

void PlayerCharacter::SetJoystickActive(bool active) {
    if (_joystick) _joystick->SetIsActive(active);
}

void PlayerCharacter::SetCanMove(bool canMove) {
    _canMove = canMove;
    SetJoystickActive(canMove);
}

// Stops the stick only; _canMove keeps its value, unlike with SetCanMove(false).
void PlayerCharacter::DeactivateIt() {
    SetJoystickActive(false);
}

void PlayerCharacter::OnJoystickUpdate(Vec2 normalizedAxis) {
    // During a push the stick neither moves nor turns the player, and the first move is not
    // counted yet.
    if (!_canMove || isPushed) return;
    const float speed = GetCurrentMoveSpeed();
    // The stick's x drives world x and its y drives world z.
    if (_rigid)
        _rigid->AddForce({normalizedAxis.x * speed, 0.0f, normalizedAxis.y * speed}, ForceMode::Impulse);
    SetTargetLookRotation({normalizedAxis.x, 0.0f, normalizedAxis.y});
    if (!_isFirstMoveDone) {
        // Set before raising, so Event_FirstMove is raised once even if a listener leads back
        // here.
        _isFirstMoveDone = true;
        Event_FirstMove.Raise();
    }
    Event_Move.Raise();
}

// Uses the scale, not the fat passed in; SetFat has already updated it when this is called.
void PlayerCharacter::OnFatChange(Character*, float) {
    if (CameraFollow* camera = CameraFollow::Instance())
        camera->SetExtraOffset(GetTransform().LocalScale().x);
}

void PlayerCharacter::OnDie(Character*) {
    SetJoystickActive(false);
}

void PlayerCharacter::OnLevelFinish(bool) {
    SetJoystickActive(false);
}

// Runs inside TryStartSugarRush, before Event_SugarRushStart is raised. The showdown suppresses
// only the on-screen message; sounds and vibration come with every rush.
void PlayerCharacter::MySugarRushStart() {
    Character::MySugarRushStart();
    const LevelController* level = LevelController::Instance();
    const bool showDown = level && level->IsShowDownActive();
    if (_showSugarRushStartUI && !showDown)
        if (UIManager* ui = UIManager::Instance(); ui && ui->FoodFever) ui->FoodFever->ComeAndGo();
    Audio::Play("gobig");
    Audio::Play("inflate");
    Haptics::Pulse(HapticKind::LightImpact);
}

REGISTER_COMPONENT(PlayerCharacter);
