#pragma once
#include "platform/Reflection.h"
#include "platform/World.h"

// The hat progression. So far: the hat the player wears, read from the store at creation.
class SkinManager final : public Component, public Singleton<SkinManager> {
public:
    static void Describe(TypeBuilder<SkinManager>& type);

    static constexpr const char* IO_CurrentHatIndex = "CurHatIndex";

    // 0 = no hat, k = the k-th hat.
    int CurrentHatIndex() const { return _currentHatIndex; }

protected:
    void OnCreate() override;

private:
    int _currentHatIndex = 0;
};
