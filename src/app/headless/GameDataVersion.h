#pragma once
#include <filesystem>
#include <string>

// A fingerprint of the game data a run plays: every data file (.yaml) under the folder, by relative path and
// contents. Two runs fed the same input play alike only on the same data.
std::string GameDataVersion(const std::filesystem::path& gameData);
