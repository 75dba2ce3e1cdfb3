#pragma once
#include "platform/Reflection.h"

class AnimController;

// The showdown banner, played when the last seconds of a level begin.
class ShowDown final : public Component {
public:
    static void Describe(TypeBuilder<ShowDown>& type);

    void ComeAndGo();

private:
    Ref<AnimController> _animController;
};
