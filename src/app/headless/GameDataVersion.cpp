/*
 * Hashes the path and bytes of the .yaml files under a folder into one 64-bit FNV-1a value,
 * written as 16 hex digits.
 */
#include "app/headless/GameDataVersion.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

constexpr uint64_t FnvOffset = 14695981039346656037ull;
constexpr uint64_t FnvPrime = 1099511628211ull;

void Mix(uint64_t& hash, const std::string& bytes) {
    for (const unsigned char c : bytes) {
        hash ^= c;
        hash *= FnvPrime;
    }
    hash ^= 0xff;  // ends every part, so "ab"+"c" and "a"+"bc" differ
    hash *= FnvPrime;
}

}  // namespace

std::string GameDataVersion(const std::filesystem::path& gameData) {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(gameData, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
        if (it->is_regular_file() && it->path().extension() == ".yaml") files.push_back(it->path());
    // Directory walks come in no fixed order, and the hash depends on order, so without sorting
    // the same data could give different versions.
    std::sort(files.begin(), files.end());
    uint64_t hash = FnvOffset;
    for (const auto& file : files) {
        // The relative path with forward slashes keeps the folder's own location and the
        // platform's separator out of the hash.
        Mix(hash, file.lexically_relative(gameData).generic_string());
        std::ifstream in(file, std::ios::binary);
        Mix(hash, std::string(std::istreambuf_iterator<char>(in), {}));
    }
    // Sixteen zero-padded digits and the terminator.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}
