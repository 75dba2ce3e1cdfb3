#include "runtime/core/RandomSource.h"

#include <cmath>
#include <random>

#include "platform/Random.h"

namespace {
struct Generator {
    std::mt19937_64 engine;
    std::uint64_t draws = 0;

    Generator() {
        std::random_device device;
        std::seed_seq seeds{device(), device(), device(), device()};
        engine.seed(seeds);
    }
};

Generator& TheGenerator() {
    static Generator generator;
    return generator;
}

// Fractions k / 2^32 for k in [0, 2^32]: both 0 and 1 are reachable, which a half-open real
// distribution would not give.
constexpr std::uint64_t FractionSteps = std::uint64_t{1} << 32;
}  // namespace

void RandomSource::Seed(std::uint64_t seed) {
    TheGenerator().engine.seed(seed);
}

std::uint64_t RandomSource::DrawCount() {
    return TheGenerator().draws;
}

void RandomSource::ResetDrawCount() {
    TheGenerator().draws = 0;
}

namespace Random {
float Range(float a, float b) {
    Generator& generator = TheGenerator();
    ++generator.draws;
    std::uniform_int_distribution<std::uint64_t> steps(0, FractionSteps);
    const double t = static_cast<double>(steps(generator.engine)) / static_cast<double>(FractionSteps);
    // lerp is exact at both ends and monotonic, so the result never leaves [a, b].
    return static_cast<float>(std::lerp(static_cast<double>(a), static_cast<double>(b), t));
}

int Range(int a, int b) {
    Generator& generator = TheGenerator();
    ++generator.draws;
    if (b <= a) {
        generator.engine.discard(1);  // an empty range still moves the sequence on, like any draw
        return a;
    }
    std::uniform_int_distribution<int> values(a, b - 1);
    return values(generator.engine);
}
}  // namespace Random
