/*
 * Checks the shuffle and the chance helpers in two ways: by what they return and by how many
 * numbers they take from the shared RandomSource. The fixture seeds that source and zeroes its
 * draw counter before each test, and tests that count inside a loop zero it again. Certain chances
 * run as a parameterized suite on top of the same fixture. The last test needs no randomness; it
 * switches a global platform flag and puts it back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "game/foundation/GeneralFuncs.h"
#include "runtime/core/RandomSource.h"

namespace {

class GeneralFuncsTest : public testing::Test {
protected:
    void SetUp() override {
        // A fixed seed makes the rates measured below the same in each run, so the tolerances
        // cannot fail now and then.
        RandomSource::Seed(1234);
        RandomSource::ResetDrawCount();
    }
};

TEST_F(GeneralFuncsTest, RandomizeListDrawsOncePerElementAndLeavesTheArgumentAlone) {
    for (const std::size_t size : {0u, 1u, 2u, 20u}) {
        std::vector<std::string> list;
        for (std::size_t i = 0; i < size; ++i) list.push_back("item" + std::to_string(i));
        const std::vector<std::string> before = list;
        RandomSource::ResetDrawCount();

        std::vector<std::string> shuffled = GeneralFuncs::RandomizeList(list);

        // One draw per element, so a list of one still draws once although it has a single order.
        EXPECT_EQ(RandomSource::DrawCount(), size);
        EXPECT_EQ(list, before);
        // Both sides are sorted as text, where item10 comes before item2, so even the untouched
        // list has to be sorted before comparing.
        std::sort(shuffled.begin(), shuffled.end());
        std::vector<std::string> sorted = before;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(shuffled, sorted) << "size " << size;
    }
}

// Every order of three elements turns up about equally often; an off-by-one in the index drawn, or a
// swap-based shuffle with a biased range, leaves some orders rare or missing.
TEST_F(GeneralFuncsTest, RandomizeListMakesEveryOrderEquallyLikely) {
    const std::vector<int> list = {1, 2, 3};
    std::map<std::vector<int>, int> orders;
    for (int i = 0; i < 6000; ++i) ++orders[GeneralFuncs::RandomizeList(list)];
    EXPECT_EQ(orders.size(), 6u);
    // 6000 shuffles over 6 orders make 1000 each. The spread of such a count is about 29, so 150
    // is roughly five times that.
    for (const auto& [order, count] : orders) EXPECT_NEAR(count, 1000, 150);
}

TEST_F(GeneralFuncsTest, RandomizeListOfEqualElementsKeepsThemAll) {
    const std::vector<int> list = {4, 4, 5};
    std::vector<int> shuffled = GeneralFuncs::RandomizeList(list);
    std::sort(shuffled.begin(), shuffled.end());
    // The list is written in sorted order, so it can be compared directly with the sorted result.
    EXPECT_EQ(shuffled, list);
}

struct CertainChance {
    float chance;
    bool expected;
};

class GeneralFuncsCertainTest : public GeneralFuncsTest, public testing::WithParamInterface<CertainChance> {};

TEST_P(GeneralFuncsCertainTest, CertainChancesDrawNothing) {
    EXPECT_EQ(GeneralFuncs::CheckChange(GetParam().chance), GetParam().expected);
    EXPECT_EQ(RandomSource::DrawCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Chances, GeneralFuncsCertainTest,
                         testing::Values(CertainChance{0.0f, false}, CertainChance{-1.0f, false},
                                         CertainChance{-0.0f, false}, CertainChance{1.0f, true},
                                         CertainChance{2.0f, true}));

TEST_F(GeneralFuncsTest, UncertainChancesDrawOnceAndHitAtTheirRate) {
    for (const float chance : {0.001f, 0.25f, 0.999f}) {
        RandomSource::ResetDrawCount();
        int hits = 0;
        for (int i = 0; i < 10000; ++i) hits += GeneralFuncs::CheckChange(chance) ? 1 : 0;
        EXPECT_EQ(RandomSource::DrawCount(), 10000u);
        EXPECT_NEAR(hits / 10000.0, chance, 0.015) << chance;
    }
}

TEST_F(GeneralFuncsTest, HalfChanceDrawsOnceAndHitsHalfTheTime) {
    int hits = 0;
    for (int i = 0; i < 10000; ++i) hits += GeneralFuncs::CheckHalfChance() ? 1 : 0;
    EXPECT_EQ(RandomSource::DrawCount(), 10000u);
    // The spread of this rate over 10000 draws is 0.005, so 0.02 allows four times that.
    EXPECT_NEAR(hits / 10000.0, 0.5, 0.02);
}

TEST(GeneralFuncsHostTest, PhoneBuildUnlessATestSaysOtherwise) {
    EXPECT_FALSE(GeneralFuncs::IsItEditorOrWindows());
    GeneralFuncs::SetEditorOrWindowsForTests(true);
    EXPECT_TRUE(GeneralFuncs::IsItEditorOrWindows());
    // The flag is global and would otherwise stay set for tests that run later in the same
    // process.
    GeneralFuncs::SetEditorOrWindowsForTests(false);
    EXPECT_FALSE(GeneralFuncs::IsItEditorOrWindows());
}

}  // namespace
