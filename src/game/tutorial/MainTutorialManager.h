#pragma once
#include "platform/Reflection.h"
#include "platform/World.h"

// The scripted first level. So far only its two ways in: the lessons (ActivateIt) and the real
// level part (StartMainLevel), which arms the level controller.
class MainTutorialManager final : public Component, public Singleton<MainTutorialManager> {
public:
    static void Describe(TypeBuilder<MainTutorialManager>& type);

    // Starts the lessons; runs at most once.
    void ActivateIt();
    // Skips (or ends) the lessons and starts the level part.
    void StartMainLevel();

    bool IsActivated() const { return _isActivated; }

private:
    bool _isActivated = false;
};
