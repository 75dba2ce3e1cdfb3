/*
 * Checks that numbers turn into text and back the same way by two routes: the main functions, and
 * fallbacks built on printf and strtod. Fixed tables pin the exact format and which words are
 * accepted. Random bit patterns then compare the fallback writer with std::to_chars and send
 * floats through a write and a read. The generators have constant seeds, so a failing value comes
 * up again on the next run.
 */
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

// Gives the reference text straight from the standard library. The 64 bytes are ample: the longest
// shortest form of a double, such as -2.2250738585072014e-308, takes 24. std::to_chars writes no
// terminating zero, so the string is built from the start and end pointers.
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
        {0.0f, "0"},           {-0.0f, "-0"},     {150.0f, "150"},  {37.5f, "37.5"},
        {0.1f, "0.1"},         {-2.25f, "-2.25"}, {1e20f, "1e+20"}, {1.5e-7f, "1.5e-07"},
        {123456.0f, "123456"}, {0.001f, "0.001"}, {1e-5f, "1e-05"}, {3.4028235e38f, "3.4028235e+38"},
    };
    // The shorter of plain and exponent notation wins, and plain wins a tie: 0.001 and 1e-03 both
    // take five characters, so 0.001 is kept, while 0.00001 loses to 1e-05.
    for (const auto& c : cases) {
        EXPECT_EQ(NumberText::Shortest(c.value), c.text) << c.value;
        EXPECT_EQ(NumberText::ShortestByPrintf(c.value), c.text) << c.value;
    }
    // Doubles need their own digit search: 1/3 takes 16 digits here, where a float needs at most
    // nine.
    EXPECT_EQ(NumberText::ShortestByPrintf(0.1), "0.1");
    EXPECT_EQ(NumberText::ShortestByPrintf(1.0 / 3.0), "0.3333333333333333");
}

// The printf route stands in for std::to_chars where the standard library lacks it: both must
// give the same text for any finite value, including tiny, huge and denormal ones.
TEST(NumberText, PrintfRouteMatchesToCharsOnRandomBitPatterns) {
    std::mt19937_64 random(20261225);
    for (int i = 0; i < 20000; ++i) {
        // The cast keeps the low 32 bits of the draw. Using raw bits instead of a uniform range
        // gives every exponent the same chance, so tiny and huge values turn up as often as
        // ordinary ones.
        const float f = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
        if (std::isfinite(f)) {
            ASSERT_EQ(NumberText::ShortestByPrintf(f), ToChars(f)) << f;
        }
        const double d = std::bit_cast<double>(static_cast<std::uint64_t>(random()));
        if (std::isfinite(d)) {
            ASSERT_EQ(NumberText::ShortestByPrintf(d), ToChars(d)) << d;
        }
    }
    // Edges that random draws would hardly hit: the ends of the range, 2^24, where neighbouring
    // floats start to lie 2 apart, and a value just under 0.0001.
    for (const float f : {std::numeric_limits<float>::denorm_min(), std::numeric_limits<float>::min(),
                          std::numeric_limits<float>::max(), 16777216.0f, 9.999999e-5f})
        EXPECT_EQ(NumberText::ShortestByPrintf(f), ToChars(f)) << f;
}

// Replays and input scripts are read with from_chars' rules; the strtod route must accept and
// refuse the same words and read the same values.
TEST(NumberText, ReadsWholeWordsAsFromCharsDoes) {
    const struct {
        const char* word;
        bool read;
        double value;
    } cases[] = {
        {"0", true, 0},
        {"-2.5", true, -2.5},
        {"0.016666668", true, 0.016666668},
        {".5", true, 0.5},
        {"5.", true, 5},
        {"1e3", true, 1000},
        {"-1.5E-2", true, -0.015},
        {"inf", true, HUGE_VAL},
        {"", false, 0},
        {"+1", false, 0},
        {" 1", false, 0},
        {"1 ", false, 0},
        {"0x10", false, 0},
        {"1e", false, 0},
        {"1.2.3", false, 0},
        {"abc", false, 0},
        {"--1", false, 0},
        {"1e999", false, 0},
        {"-", false, 0},
    };
    // strtod alone would take "+1", " 1" and "0x10", so the fallback has to refuse them itself.
    // "1e999" is refused as out of range, though the word "inf" does read as infinity.
    for (const auto& c : cases) {
        // No word in the table reads as 7, so a 7 left afterwards shows that nothing was written.
        float f = 7.0f, g = 7.0f;
        double d = 7.0, e = 7.0;
        EXPECT_EQ(NumberText::Read(c.word, f), c.read) << c.word;
        EXPECT_EQ(NumberText::ReadByStrtod(c.word, g), c.read) << c.word;
        EXPECT_EQ(NumberText::Read(c.word, d), c.read) << c.word;
        EXPECT_EQ(NumberText::ReadByStrtod(c.word, e), c.read) << c.word;
        if (c.read) {
            EXPECT_EQ(f, static_cast<float>(c.value)) << c.word;
            EXPECT_EQ(g, f) << c.word;
            EXPECT_EQ(d, c.value) << c.word;
            EXPECT_EQ(e, d) << c.word;
        } else {
            EXPECT_EQ(f, 7.0f) << c.word;  // a refused word leaves the number as it was
            EXPECT_EQ(g, 7.0f) << c.word;
        }
    }
}

// What the game writes (shortest text) reads back exactly by both routes.
TEST(NumberText, ReadsBackWhatItWrites) {
    std::mt19937_64 random(7);
    for (int i = 0; i < 5000; ++i) {
        const float value = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
        // Subnormals are left out because C allows strtod to report a range error for them even
        // when the result is right.
        if (!std::isfinite(value) || std::fpclassify(value) == FP_SUBNORMAL) continue;
        float read = 0, byStrtod = 0;
        const std::string text = NumberText::Shortest(value);
        ASSERT_TRUE(NumberText::Read(text, read)) << text;
        ASSERT_TRUE(NumberText::ReadByStrtod(text, byStrtod)) << text;
        ASSERT_EQ(read, value) << text;
        ASSERT_EQ(byStrtod, value) << text;
    }
}

}  // namespace
