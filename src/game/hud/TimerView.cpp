/*
 * Shows the time passed to SetTime in a small text, and in a big one too once the warning has
 * begun. It keeps no clock of its own, so its caller must supply each new time.
 */
#include "game/hud/TimerView.h"

#include <cmath>

#include "game/foundation/AnimController.h"
#include "game/hud/ShortText.h"
#include "platform/Math.h"
#include "platform/Registry.h"
#include "platform/SceneObject.h"
#include "platform/Text.h"

void TimerView::Describe(TypeBuilder<TimerView>& type) {
    type.Base<View>()
        .Field("_txtTimeSmall", &TimerView::_txtTimeSmall)
        .Required()
        .Field("_txtTimeBig", &TimerView::_txtTimeBig)
        .Required()
        .Field("_bigTimeAnimController", &TimerView::_bigTimeAnimController)
        .TakesNoSteps();
}

// Whole seconds rounded up, always as "00:ss": 9.2 s shows 00:10, 75 s would show 00:75.
void TimerView::SetTime(float time) {
    const int seconds = Mathf::TruncToInt(std::ceil(time));
    ShortText text;
    text.Add("00:");
    if (seconds < 10) text.Add("0");
    text.Add(seconds);
    _txtTimeSmall->SetText(text.View());
    if (_isWarningTimeActivated) {
        _txtTimeBig->SetText(text.View());
        return;
    }
    // Exactly 10.0 stays small; 9.99 starts the warning and still reads 00:10. The flag is never
    // cleared here, so the object is activated and the animation parameter set only once.
    if (time >= WarningTime) return;
    _isWarningTimeActivated = true;
    _txtTimeBig->GetSceneObject().SetActive(true);
    _txtTimeBig->SetText(text.View());
    if (_bigTimeAnimController) _bigTimeAnimController->SetParam(AnimParam_Alert, true);
}

REGISTER_COMPONENT(TimerView);
