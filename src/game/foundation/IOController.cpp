#include "game/foundation/IOController.h"

#include <utility>

#include "platform/Store.h"

void IOController::SaveInt(std::string_view key, int val) {
    Store::SetInt(key, val);
}

int IOController::LoadInt(std::string_view key, int defaultVal) {
    return Store::GetInt(key, defaultVal);
}

void IOController::SaveFloat(std::string_view key, float val) {
    Store::SetFloat(key, val);
}

float IOController::LoadFloat(std::string_view key, float defaultVal) {
    return Store::GetFloat(key, defaultVal);
}

void IOController::SaveString(std::string_view key, std::string_view val) {
    Store::SetString(key, val);
}

std::string IOController::LoadString(std::string_view key, std::string defaultVal) {
    return Store::GetString(key, std::move(defaultVal));
}

void IOController::SaveBool(std::string_view key, bool val) {
    SaveInt(key, val ? 1 : 0);
}

// Only a stored 1 is true: 0, 2 or -1 all read as false. A missing key (or one that holds no int)
// falls back to the default through its int form.
bool IOController::LoadBool(std::string_view key, bool defaultVal) {
    return LoadInt(key, defaultVal ? 1 : 0) == 1;
}
