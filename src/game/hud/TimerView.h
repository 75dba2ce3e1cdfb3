#pragma once
#include "game/hud/View.h"

class AnimController;
class Text;

// The level clock, switching once to a large alert display in its last 10 seconds.
class TimerView final : public View {
public:
    static void Describe(TypeBuilder<TimerView>& type);

    // Seconds left below which the alert display takes over (its own threshold, strictly below).
    static constexpr float WarningTime = 10.0f;
    static constexpr const char* AnimParam_Alert = "Alert";

    void SetTime(float time);
    bool IsWarningTimeActivated() const { return _isWarningTimeActivated; }

private:
    Ref<Text> _txtTimeSmall;
    Ref<Text> _txtTimeBig;
    Ref<AnimController> _bigTimeAnimController;
    bool _isWarningTimeActivated = false;
};
