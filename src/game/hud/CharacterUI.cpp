/*
 * Drives a label from its character's events and from a per-frame look at where that character
 * stands in the view. Init binds the label once and subscribes it; an opponent's label also
 * follows the player, because its colour depends on both weights. Fat changes, the player's death
 * and the distance fade all end in ApplyColor, which combines the colour from ChooseColor with the
 * stored alpha. OnFrame destroys the label when its character is dead or gone, and OnDestroy
 * undoes the subscriptions.
 */
#include "game/hud/CharacterUI.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/camera/GameCamera.h"
#include "game/characters/Character.h"
#include "game/characters/PlayerCharacter.h"
#include "game/hud/IndicatorUI.h"
#include "platform/Image.h"
#include "platform/Math.h"
#include "platform/RectTransform.h"
#include "platform/Registry.h"
#include "platform/SceneObject.h"
#include "platform/Text.h"
#include "platform/World.h"

REGISTER_COMPONENT(CharacterUI);

void CharacterUI::Describe(TypeBuilder<CharacterUI>& type) {
    type.Field("_indicatorUi", &CharacterUI::_indicatorUi)
        .Field("_txtFat", &CharacterUI::_txtFat)
        .Field("_sugarRushRoot", &CharacterUI::_sugarRushRoot)
        .Field("_sugarRushTutorialObj", &CharacterUI::_sugarRushTutorialObj)
        .Field("_ramTutorialObj", &CharacterUI::_ramTutorialObj)
        .Field("_imgSugarRushBar", &CharacterUI::_imgSugarRushBar)
        .Field("_imgTextBG", &CharacterUI::_imgTextBG)
        .Field("_imgArrow", &CharacterUI::_imgArrow)
        .Field("_playerColor", &CharacterUI::_playerColor)
        .Field("_fatterEnemyColor", &CharacterUI::_fatterEnemyColor)
        .Field("_slimmerEnemyColor", &CharacterUI::_slimmerEnemyColor)
        .Field("_equalEnemyColor", &CharacterUI::_equalEnemyColor)
        .Field("_showTextBG", &CharacterUI::_showTextBG)
        .Field("_changeColorAlphaByDistToPlayer", &CharacterUI::_changeColorAlphaByDistToPlayer)
        // The state below starts from these values; Init sets the owner.
        .Field("_isInited", &CharacterUI::_isInited)
        .Field("_shouldShowSugarRushBar", &CharacterUI::_shouldShowSugarRushBar)
        .Field("_character", &CharacterUI::_character)
        .Field("_isPlayer", &CharacterUI::_isPlayer)
        .Field("_distToPlayerState", &CharacterUI::_distToPlayerState)
        .Field("_CurrentUIAlpha", &CharacterUI::_CurrentUIAlpha)
        .Range(0, 1);
}

void CharacterUI::OnCreate() {
    // The rest positions are read before anything can move the hints; KeepHintInside measures from
    // them each time, so repeated calls do not add up.
    if (const SceneObject* hint = _sugarRushTutorialObj.Get())
        _sugarRushHintRest = hint->GetTransform().LocalPosition();
    if (const SceneObject* hint = _ramTutorialObj.Get()) _ramHintRest = hint->GetTransform().LocalPosition();
    SetShown(_sugarRushTutorialObj, false);
    SetShown(_ramTutorialObj, false);
    SetShown(_sugarRushRoot, false);
}

// Works once: a null character leaves the label unbound for a later try, and calls after a
// successful one do nothing. The player must already exist for an opponent's label to follow it;
// otherwise the label keeps _fatterEnemyColor. The first UpdateFatText comes last because choosing
// the colour needs _isPlayer and _player.
void CharacterUI::Init(Character* character, Rgba, bool shouldShowSugarRushBar) {
    if (_isInited || !character) return;
    _character = character;
    _isInited = true;
    Character* player = PlayerCharacter::Instance();
    _isPlayer = character == player;
    character->Event_CurrentFatChange.Subscribe(this, &CharacterUI::OnCurrentFatChange);
    character->Event_CurrentSugarRushFatChange.Subscribe(this, &CharacterUI::OnSugarRushFatChange);
    if (!_isPlayer && player) {
        _player = player;
        player->Event_CurrentFatChange.Subscribe(this, &CharacterUI::OnPlayerFatChange);
        player->Event_OnDie.Subscribe(this, &CharacterUI::OnPlayerDie);
    }
    if (_imgTextBG) _imgTextBG->GetSceneObject().SetActive(_showTextBG);
    _shouldShowSugarRushBar = shouldShowSugarRushBar;
    if (IndicatorUI* indicator = _indicatorUi.Get()) indicator->Init(&character->GetTransform());
    UpdateFatText(character->CurrentFatAmount());
}

Character* CharacterUI::BoundCharacter() const {
    return _character.Get();
}

void CharacterUI::SetIsSugarRushTutorialVisible(bool isVisible) {
    SetShown(_sugarRushTutorialObj, isVisible);
}

void CharacterUI::SetIsRamTutorialVisible(bool isVisible) {
    SetShown(_ramTutorialObj, isVisible);
}

void CharacterUI::KeepHintsInside(Vec2 lo, Vec2 hi) {
    KeepHintInside(_sugarRushTutorialObj, _sugarRushHintRest, lo, hi);
    KeepHintInside(_ramTutorialObj, _ramHintRest, lo, hi);
}

// Works in the label's parent's space by adding the label's position to the hint's rest, and
// subtracts it again when writing. With the label at x 300, rest x 0, half width 100 and a right
// edge of 350, the centre is clamped to 250 and the hint gets local x -50. A hidden hint is
// skipped, so it has to be shown before this call to be placed.
void CharacterUI::KeepHintInside(const Ref<SceneObject>& hint, Vec3 rest, Vec2 lo, Vec2 hi) {
    SceneObject* object = hint.Get();
    const RectTransform* rect = object ? object->GetComponent<RectTransform>() : nullptr;
    if (!rect || !object->ActiveSelf()) return;
    const Vec2 half = rect->Size() * 0.5f;
    const Vec3 label = GetTransform().LocalPosition();
    Vec2 at{label.x + rest.x, label.y + rest.y};
    // No room above: mirror the rest offset to the other side of the label, so a hint resting at
    // +80 goes to -80.
    if (at.y + half.y > hi.y) at.y = label.y - rest.y;
    // A box narrower than the hint would give Clamp a lower limit above its upper one, so the hint
    // is centred instead.
    at.x = lo.x + half.x <= hi.x - half.x ? Mathf::Clamp(at.x, lo.x + half.x, hi.x - half.x)
                                          : (lo.x + hi.x) * 0.5f;
    object->GetTransform().SetLocalPosition({at.x - label.x, at.y - label.y, rest.z});
}

void CharacterUI::SetShown(const Ref<SceneObject>& object, bool shown) {
    if (SceneObject* o = object.Get()) o->SetActive(shown);
}

// ---- fat text and colour --------------------------------------------------------------------------

void CharacterUI::OnCurrentFatChange(Character*, float curFat) {
    UpdateFatText(curFat);
}

void CharacterUI::UpdateFatText(float fat) {
    if (Text* text = _txtFat.Get()) text->SetText(std::to_string(Mathf::TruncToInt(fat)));
    ApplyColor();
}

void CharacterUI::OnPlayerFatChange(Character*, float) {
    ApplyColor();
}

// Once the player is dead its weight no longer counts, and an opponent's label settles on
// _fatterEnemyColor.
void CharacterUI::OnPlayerDie(Character*) {
    LeavePlayer();
    _isPlayerDead = true;
    ApplyColor();
}

void CharacterUI::LeavePlayer() {
    if (Character* player = _player.Get()) {
        player->Event_CurrentFatChange.Unsubscribe(this, &CharacterUI::OnPlayerFatChange);
        player->Event_OnDie.Unsubscribe(this, &CharacterUI::OnPlayerDie);
    }
    _player = nullptr;
}

Rgba CharacterUI::ChooseColor() const {
    if (_isPlayer) return _playerColor;
    const Character* player = _player.Get();
    const Character* owner = _character.Get();
    if (_isPlayerDead || !player || !owner) return _fatterEnemyColor;
    const float mine = owner->CurrentFatAmount(), theirs = player->CurrentFatAmount();
    if (mine < theirs) return _slimmerEnemyColor;
    if (mine > theirs) return _fatterEnemyColor;
    return _equalEnemyColor;
}

// The fade alpha replaces the alpha of the chosen colour. With a plate, the plate takes the colour
// and the text keeps its own, fading along; without one, the text itself is tinted.
void CharacterUI::ApplyColor() {
    const Rgba c = ChooseColor();
    const float a = _CurrentUIAlpha;
    const Rgba tinted{c.r, c.g, c.b, a};
    if (Image* arrow = _imgArrow.Get()) arrow->SetColor(tinted);
    Text* text = _txtFat.Get();
    if (_showTextBG) {
        if (Image* plate = _imgTextBG.Get()) plate->SetColor(tinted);
        if (text) {
            Rgba own = text->Color();
            own.a = a;
            text->SetColor(own);
        }
    } else if (text) {
        text->SetColor(tinted);
    }
}

// ---- sugar-rush bar -------------------------------------------------------------------------------

void CharacterUI::OnSugarRushFatChange(Character* character, float curFat) {
    // The flag is tested at each event, so SetShouldShowSugarRushBar also works after Init, from
    // the next change on.
    if (!_shouldShowSugarRushBar || !character) return;
    SetShown(_sugarRushRoot, curFat > 0.0f);
    // A character that needs nothing to start its rush has a full gauge.
    const float needed = character->GetCurrentNeededFatForSugarRushStart();
    if (Image* bar = _imgSugarRushBar.Get()) bar->SetFillAmount(needed > 0.0f ? curFat / needed : 1.0f);
}

// ---- distance fade --------------------------------------------------------------------------------

CharacterUI::DistToPlayerState CharacterUI::StateAt(Vec2 v, float& alpha) {
    const float show = ViewPointValToFullyShowIndicator, hide = ViewPointValToFullyHideIndicator;
    if (-show < v.x && v.x < hide && -show < v.y && v.y < hide) {
        alpha = 1.0f;
        return DistToPlayerState::Near;
    }
    const float m = std::min({v.x, 1.0f - v.x, v.y, 1.0f - v.y});
    const float d = m + show;
    const DistToPlayerState state = d < -hide ? DistToPlayerState::Far : DistToPlayerState::Middle;
    alpha = state == DistToPlayerState::Far ? 0.0f : 1.0f - Mathf::Clamp(d / -ViewPointValDif, 0.0f, 1.0f);
    alpha = Mathf::Clamp(alpha, MinAlpha, 1.0f);
    return state;
}

void CharacterUI::OnFrame() {
    const Character* owner = _character.Get();
    // A label lives as long as its character, however the character went.
    if (_isInited && (!owner || owner->IsDead())) {
        Destroy(&GetSceneObject());
        return;
    }
    if (!_isInited || _isPlayer || !_changeColorAlphaByDistToPlayer) return;
    const Vec3 view = GameCamera::ViewportPointOf(owner->GetTransform().Position());
    float alpha = 1.0f;
    const DistToPlayerState state = StateAt({view.x, view.y}, alpha);
    // Near and Far each have one fixed alpha, so they repaint only on entry; Middle changes with
    // position and repaints every frame. Starting from None makes the first check paint.
    if (state == _distToPlayerState && state != DistToPlayerState::Middle) return;
    _distToPlayerState = state;
    _CurrentUIAlpha = alpha;
    ApplyColor();
}

// LeavePlayer clears _player, so running it again here after the player's death does nothing.
void CharacterUI::OnDestroy() {
    if (Character* owner = _character.Get()) {
        owner->Event_CurrentFatChange.Unsubscribe(this, &CharacterUI::OnCurrentFatChange);
        owner->Event_CurrentSugarRushFatChange.Unsubscribe(this, &CharacterUI::OnSugarRushFatChange);
    }
    LeavePlayer();
}
