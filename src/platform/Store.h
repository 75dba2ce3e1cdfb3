#pragma once

// The persistent key-value store: string keys mapping to an int, a float or a string.
// A key read as a different kind than it was written with, or holding a value out of range for the
// kind read, gives the caller's default. A write that fails is logged as an error; play goes on.

#include <string>
#include <string_view>

namespace Store {
void SetInt(std::string_view key, int v);
int GetInt(std::string_view key, int def);

void SetFloat(std::string_view key, float v);
float GetFloat(std::string_view key, float def);

void SetString(std::string_view key, std::string_view v);
std::string GetString(std::string_view key, std::string def);

// True when the key holds a value of any kind.
bool HasKey(std::string_view key);
}  // namespace Store
