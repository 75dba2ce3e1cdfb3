#pragma once

// The persistent key-value store: string keys mapping to an int, a float or a string.
// A key read as a different kind than it was written with, or holding a value out of range for the
// kind read, gives the caller's default. A write that fails is logged as an error and kept: it
// reads back for the rest of the run and is tried again with the next write; play goes on.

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

// Writes made while a batch lives are committed together when the outermost batch ends: after a
// crash either all of them are in the store or none is. For values that only make sense together.
class Batch {
public:
    Batch();
    ~Batch();
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;
};
}  // namespace Store
