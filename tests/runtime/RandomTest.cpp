/*
 * Checks the random ranges the game draws from and the seeded source behind them. Random::Range
 * takes its values from the state in RandomSource, which also counts the draws; the tests seed
 * that source, draw, then look at the values and the count. Integer ranges leave out their upper
 * end, float ranges include both. A run can be repeated only if each call uses the generator in
 * the same way, so even ranges with nothing to choose are checked for that.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <map>
#include <vector>

#include "platform/Random.h"
#include "runtime/core/RandomSource.h"

namespace {

class RandomTest : public testing::Test {
protected:
    // The source is shared by the whole process, so each test sets both seed and count and does
    // not depend on which tests ran before it.
    void SetUp() override {
        RandomSource::Seed(20240611);
        RandomSource::ResetDrawCount();
    }
};

struct EmptyRange {
    int a, b;
};

class RandomEmptyRangeTest : public RandomTest, public testing::WithParamInterface<EmptyRange> {};

TEST_P(RandomEmptyRangeTest, GivesTheLowerEndAndStillCountsADraw) {
    const EmptyRange range = GetParam();
    EXPECT_EQ(Random::Range(range.a, range.b), range.a);
    EXPECT_EQ(RandomSource::DrawCount(), 1u);
}

// In the last pair the width b - a does not fit an int, so the case also covers an emptiness check
// made by subtraction.
INSTANTIATE_TEST_SUITE_P(Ranges, RandomEmptyRangeTest,
                         testing::Values(EmptyRange{5, 5}, EmptyRange{5, 3}, EmptyRange{-1, -10},
                                         EmptyRange{INT_MAX, INT_MIN}));

// A one-value range must still consume the generator, or every later draw of a seeded run would
// shift depending on whether such a range came up.
TEST_F(RandomTest, OneValueRangeDrawsAndMovesTheSequenceOn) {
    for (const auto& [a, b] : {std::pair{3, 4}, std::pair{7, 7}}) {
        // The first wide draw after seed 99 is the yardstick. With the same seed and a narrow
        // range drawn first, the next wide draw must differ; if the narrow range had used nothing,
        // it would equal the yardstick.
        RandomSource::Seed(99);
        const int first = Random::Range(0, 1'000'000'000);
        RandomSource::Seed(99);
        EXPECT_EQ(Random::Range(a, b), a);
        EXPECT_NE(Random::Range(0, 1'000'000'000), first) << "range [" << a << ", " << b << ")";
    }
    // Three draws in each of two rounds. Seeding again does not reset the count.
    EXPECT_EQ(RandomSource::DrawCount(), 6u);
}

TEST_F(RandomTest, IntRangeHitsEveryValueAndNeverTheUpperEnd) {
    std::map<int, int> seen;
    for (int i = 0; i < 2000; ++i) ++seen[Random::Range(-2, 2)];
    EXPECT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen.begin()->first, -2);
    EXPECT_EQ(seen.rbegin()->first, 1);
    // Each of the four values is expected about 500 times; 400 lies some five standard deviations
    // below that, so only a real bias falls under it.
    for (const auto& [value, count] : seen) EXPECT_GT(count, 400) << value;
}

TEST_F(RandomTest, IntRangeSpanningAllIntsStaysInside) {
    // The width here is 2^32 - 1, too large for an int, so a width computed in int would overflow.
    for (int i = 0; i < 1000; ++i) EXPECT_LT(Random::Range(INT_MIN, INT_MAX), INT_MAX);
}

// Two adjacent floats: a closed range must hand out both of them.
TEST_F(RandomTest, FloatRangeIncludesBothEnds) {
    const float a = 1.0f;
    const float b = std::nextafter(a, 2.0f);
    int lower = 0, upper = 0;
    for (int i = 0; i < 1000; ++i) {
        const float r = Random::Range(a, b);
        ASSERT_TRUE(r == a || r == b) << r;
        (r == a ? lower : upper)++;
    }
    EXPECT_GT(lower, 0);
    EXPECT_GT(upper, 0);
}

TEST_F(RandomTest, FloatRangeStaysInsideAndSpreadsEvenly) {
    // The mean of 10000 even draws strays by about 0.003, so a tolerance of 0.02 leaves plenty of
    // room.
    double sum = 0;
    float lowest = 1, highest = 0;
    for (int i = 0; i < 10000; ++i) {
        const float r = Random::Range(0.0f, 1.0f);
        lowest = std::fmin(lowest, r);
        highest = std::fmax(highest, r);
        sum += r;
    }
    EXPECT_GE(lowest, 0.0f);
    EXPECT_LE(highest, 1.0f);
    EXPECT_LT(lowest, 0.01f);
    EXPECT_GT(highest, 0.99f);
    EXPECT_NEAR(sum / 10000, 0.5, 0.02);
}

// Unlike integer ranges, which give the first argument when the ends are reversed, a reversed
// float range still yields values between the two.
TEST_F(RandomTest, FloatRangeOfOneValueOrReversedEnds) {
    EXPECT_EQ(Random::Range(2.5f, 2.5f), 2.5f);
    for (int i = 0; i < 100; ++i) {
        const float r = Random::Range(3.0f, -3.0f);
        EXPECT_GE(r, -3.0f);
        EXPECT_LE(r, 3.0f);
    }
}

TEST_F(RandomTest, SameSeedGivesTheSameSequence) {
    // Mixes integer and float draws, so the comparison also covers how the two kinds take turns on
    // one generator.
    const auto draw = [] {
        std::vector<double> values;
        for (int i = 0; i < 20; ++i) {
            values.push_back(Random::Range(0, 1000));
            values.push_back(Random::Range(-5.0f, 5.0f));
        }
        return values;
    };
    RandomSource::Seed(7);
    const std::vector<double> first = draw();
    RandomSource::Seed(7);
    EXPECT_EQ(draw(), first);
    RandomSource::Seed(8);
    EXPECT_NE(draw(), first);
}

TEST_F(RandomTest, DrawCountCountsBothKindsUntilReset) {
    Random::Range(0, 10);
    Random::Range(0.0f, 1.0f);
    Random::Range(0, 1);
    EXPECT_EQ(RandomSource::DrawCount(), 3u);
    RandomSource::ResetDrawCount();
    EXPECT_EQ(RandomSource::DrawCount(), 0u);
}

}  // namespace
