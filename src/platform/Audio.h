#pragma once

// Sound: the game names a sound and the runtime plays it (the app synthesises every named sound;
// headless runs only record what was asked for).

#include <string_view>

namespace Audio {
void Play(std::string_view soundName);
}  // namespace Audio
