#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

#include "platform/NumberText.h"

namespace {

template <class T>
std::string ToChars(T value) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

TEST(NumberText, WritesTheShortestTextThatReadsBack) {
    const struct {
        float value;
        const char* text;
    } cases[] = {
        {0.0f, "0"},        {-0.0f, "-0"},       {150.0f, "150"},  {37.5f, "37.5"},
        {0.1f, "0.1"},      {-2.25f, "-2.25"},   {1e20f, "1e+20"}, {1.5e-7f, "1.5e-07"},
        {123456.0f, "123456"}, {0.001f, "0.001"}, {1e-5f, "1e-05"}, {3.4028235e38f, "3.4028235e+38"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NumberText::Shortest(c.value), c.text) << c.value;
        EXPECT_EQ(NumberText::ShortestByPrintf(c.value), c.text) << c.value;
    }
    EXPECT_EQ(NumberText::ShortestByPrintf(0.1), "0.1");
    EXPECT_EQ(NumberText::ShortestByPrintf(1.0 / 3.0), "0.3333333333333333");
}

// The printf route stands in for std::to_chars where the standard library lacks it: both must
// give the same text for any finite value, including tiny, huge and denormal ones.
TEST(NumberText, PrintfRouteMatchesToCharsOnRandomBitPatterns) {
    std::mt19937_64 random(20261225);
    for (int i = 0; i < 20000; ++i) {
        const float f = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
        if (std::isfinite(f)) {
            ASSERT_EQ(NumberText::ShortestByPrintf(f), ToChars(f)) << f;
        }
        const double d = std::bit_cast<double>(static_cast<std::uint64_t>(random()));
        if (std::isfinite(d)) {
            ASSERT_EQ(NumberText::ShortestByPrintf(d), ToChars(d)) << d;
        }
    }
    for (const float f : {std::numeric_limits<float>::denorm_min(), std::numeric_limits<float>::min(),
                          std::numeric_limits<float>::max(), 16777216.0f, 9.999999e-5f})
        EXPECT_EQ(NumberText::ShortestByPrintf(f), ToChars(f)) << f;
}

}  // namespace
