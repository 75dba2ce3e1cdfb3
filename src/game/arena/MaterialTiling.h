#pragma once
#include <cmath>

// How many times a pattern repeats over a size: the whole number of `factor`-sized repetitions,
// the fraction dropped. Kept within a range an int holds (and 0 for a non-number), so an absurd
// scale never becomes an undefined conversion.
namespace MaterialTiling {
constexpr float MaxCount = 1.0e6f;

inline int Count(float size, float factor) {
    const float count = size / factor;
    if (std::isnan(count)) return 0;
    return static_cast<int>(std::trunc(std::fmax(-MaxCount, std::fmin(count, MaxCount))));
}
}  // namespace MaterialTiling
