#pragma once

// The generator behind Random::Range. Seeded from the system's entropy unless the host asks for a
// reproducible run; it counts the draws so that tests can check who consumed how many.

#include <cstdint>

class RandomSource {
public:
    RandomSource() = delete;

    static void Seed(std::uint64_t seed);

    static std::uint64_t DrawCount();
    static void ResetDrawCount();
};
