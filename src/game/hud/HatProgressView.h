#pragma once
#include "game/hud/View.h"
#include "platform/Event.h"

class Animator;
class Button;
class HatInfo;
class Image;
class Text;

// After a won level: the next hat's silhouette fills from the stored progress to the progress
// after this win, under the hat's name and over its description; then one button ("Claim" at
// 100 %, "Next" otherwise) leads on.
class HatProgressView final : public View {
public:
    static void Describe(TypeBuilder<HatProgressView>& type);

    using HatProgressView_ProgressDoneEvent = Event<bool>;
    using HatProgressView_ButtonClickEvent = Event<>;
    HatProgressView_ProgressDoneEvent Event_ProgressDone;
    HatProgressView_ButtonClickEvent Event_BtnClaimClick;

    static constexpr int FullPercent = 100;

    // Once per screen; a second call changes nothing.
    void Init(const HatInfo* hatInfo, int initialProgressPercentage, int progressStep);
    float GetProgressAmountByPercentage(int percentage) const;

    int CurrentProgressPercentage() const { return _currentProgressPercentage; }
    bool IsDone() const { return _isDone; }

protected:
    void OnCreate() override;
    void OnFrame() override;

private:
    void SetCurrentProgressPercentage(int val);
    void SetProgressFinished();
    void OnBtnClaim();

    Ref<Image> hatProgressFill;
    Ref<Image> hatSilhuette;
    Ref<Text> hatProgressText;
    Ref<Text> bonusText;
    Ref<Text> hatNameText;  // optional: the hat's name, so the player knows what is coming
    Ref<Animator> animator;
    Ref<Button> btnClaim;
    Ref<Text> btnClaimText;
    float initialDelay = 0.2f;
    float progressDuration = 2.0f;
    int _currentProgressPercentage = 0;
    int _initialProgressPercentage = 0;
    int _finalProgressPercentage = 0;
    float _initialDelayTimer = 0.0f;
    float _progressTimer = 0.0f;
    bool _isInited = false;
    bool _isDone = false;
};
