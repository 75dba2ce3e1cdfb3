/*
 * Init stores a start and an end percentage; OnFrame then waits out the delay, blends between the
 * two and finishes by raising Event_ProgressDone and showing the button, whose click is passed on
 * as Event_BtnClaimClick. Frames do nothing before Init or after the finish, so the finish runs
 * once. Bar and text are written together from one capped number, which also decides the unlock.
 */
#include "game/hud/HatProgressView.h"

#include <algorithm>

#include "game/hud/ShortText.h"
#include "game/progression/HatInfo.h"
#include "platform/Animation.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/Math.h"
#include "platform/Registry.h"
#include "platform/SceneObject.h"
#include "platform/Text.h"
#include "platform/Time.h"

void HatProgressView::Describe(TypeBuilder<HatProgressView>& type) {
    type.Base<View>()
        .Field("hatProgressFill", &HatProgressView::hatProgressFill)
        .Required()
        .Field("hatSilhuette", &HatProgressView::hatSilhuette)
        .Required()
        .Field("hatProgressText", &HatProgressView::hatProgressText)
        .Required()
        .Field("bonusText", &HatProgressView::bonusText)
        .Required()
        .Field("hatNameText", &HatProgressView::hatNameText)
        .Field("animator", &HatProgressView::animator)
        .Field("btnClaim", &HatProgressView::btnClaim)
        .Required()
        .Field("btnClaimText", &HatProgressView::btnClaimText)
        .Required()
        .Field("initialDelay", &HatProgressView::initialDelay)
        .Field("progressDuration", &HatProgressView::progressDuration);
}

void HatProgressView::OnCreate() {
    btnClaim->Event_OnClick.Subscribe(this, &HatProgressView::OnBtnClaim);
    // Hidden until SetProgressFinished shows it, so the player cannot click on before the bar has
    // stopped.
    btnClaim->GetSceneObject().SetActive(false);
}

void HatProgressView::OnBtnClaim() {
    Event_BtnClaimClick.Raise();
}

void HatProgressView::Init(const HatInfo* hatInfo, int initialProgressPercentage, int progressStep) {
    if (_isInited) return;
    _isInited = true;
    _initialDelayTimer = initialDelay;
    // Without a hat the texts and pictures stay as they are, but the progress still runs.
    if (hatInfo) {
        bonusText->SetText(hatInfo->Description);
        if (Text* name = hatNameText.Get()) name->SetText(hatInfo->HatName);
        hatProgressFill->SetPicture(hatInfo->Sprite_FG);
        hatSilhuette->SetPicture(hatInfo->Sprite_BG);
    }
    SetCurrentProgressPercentage(initialProgressPercentage);
    _initialProgressPercentage = initialProgressPercentage;
    // The sum is not capped here: 90 plus a step of 20 aims at 110, so the shown value reaches 100
    // halfway through the duration and stays there.
    _finalProgressPercentage = initialProgressPercentage + progressStep;
}

// A movement of no length ends at once, at its final percentage.
void HatProgressView::OnFrame() {
    if (!_isInited || _isDone) return;
    const float dt = Time::DeltaTime();
    // The frame that uses up the delay returns as well, and what it overshoots by is not carried
    // into the progress timer.
    if (_initialDelayTimer > 0.0f) {
        _initialDelayTimer -= dt;
        return;
    }
    _progressTimer += dt;
    // Holding the timer at the duration makes the last fraction exactly 1, so a long frame still
    // ends on the final percentage.
    if (_progressTimer >= progressDuration) {
        _progressTimer = progressDuration;
        _isDone = true;
    }
    const float fraction = progressDuration > 0.0f ? _progressTimer / progressDuration : 1.0f;
    const float blend = Mathf::Lerp(static_cast<float>(_initialProgressPercentage),
                                    static_cast<float>(_finalProgressPercentage), fraction);
    // From 40 to 65 over 2 seconds, 0.8 seconds in gives a fraction of 0.4 and shows 50.
    SetCurrentProgressPercentage(Mathf::RoundToInt(blend));
    if (Animator* anim = animator.Get()) anim->SetTrigger("changed");
    // This comes after the last percentage is set, because the finish reads that value to decide
    // the unlock.
    if (_isDone) SetProgressFinished();
}

// The screen never shows more than a full bar, in line with the unlock at 100 or more.
void HatProgressView::SetCurrentProgressPercentage(int val) {
    _currentProgressPercentage = std::min(val, FullPercent);
    hatProgressFill->SetFillAmount(GetProgressAmountByPercentage(_currentProgressPercentage));
    hatProgressText->SetText(ShortText().Add(_currentProgressPercentage).Add(" %").View());
}

void HatProgressView::SetProgressFinished() {
    const bool isUnlocked = _currentProgressPercentage >= FullPercent;
    // Raised before the caption is set and the button is shown.
    Event_ProgressDone.Raise(isUnlocked);
    const char* caption = "Next";
    if (isUnlocked) {
        if (Animator* anim = animator.Get()) anim->SetTrigger("unlocked");
        caption = "Claim";
    }
    btnClaimText->SetText(caption);
    btnClaim->GetSceneObject().SetActive(true);
}

float HatProgressView::GetProgressAmountByPercentage(int percentage) const {
    return static_cast<float>(percentage) / 100.0f;
}

REGISTER_COMPONENT(HatProgressView);
