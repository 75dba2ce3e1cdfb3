#pragma once
#include "platform/RegistryFwd.h"

class AnimController;

// A banner that comes, stays a moment and goes: playing it activates its object and sets the
// trigger "Show", and its animation graph switches it off again when done. A banner never stands
// over a decided level: one on screen when the level is decided leaves at once, and none comes
// afterwards, so no result or hat screen shows one.
class Banner : public Component {
public:
    static void Describe(TypeBuilder<Banner>& type);

    void ComeAndGo();

private:
    void OnLevelFinish(bool success);

    Ref<AnimController> _animController;
    bool _listensToLevel = false;
};
