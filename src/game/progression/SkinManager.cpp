#include "game/progression/SkinManager.h"

#include "platform/Store.h"

void SkinManager::Describe(TypeBuilder<SkinManager>&) {}

void SkinManager::OnCreate() {
    _currentHatIndex = Store::GetInt(IO_CurrentHatIndex, 0);
}

REGISTER_COMPONENT(SkinManager);
