#pragma once

// The game's error log. The runtime writes to stderr; tests capture the lines instead.

#include <string_view>

namespace Log {
void Error(std::string_view msg);
void Warning(std::string_view msg);
void Info(std::string_view msg);
}  // namespace Log
