/*
 * Checks that names and colours are handed out one after another from shuffled pools of twenty,
 * starting at the top and wrapping round at the end. The pools and their positions are static and
 * shared by the whole process, as is the random source, so the fixture puts both into a known
 * state before each test and restores the declared order afterwards. Each draw helper moves the
 * shared position on, so the order of the calls in a test matters. Reset shuffles and returns to
 * the top, while RestoreDeclaredOrderForTests returns to the top of the unshuffled order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <string>
#include <vector>

#include "game/characters/CharacterThemeProvider.h"
#include "runtime/core/RandomSource.h"

namespace {

// The opponent colours in the order the pool declares them.
const std::vector<Rgba> DeclaredColors = {
    {0.94f, 0.56f, 0.0f},  {0.87f, 0.73f, 0.9f},  {0.95f, 0.95f, 0.0f},  {0.78f, 0.72f, 0.58f},
    {0.0f, 0.87f, 0.69f},  {0.52f, 0.96f, 0.67f}, {0.65f, 0.67f, 1.0f},  {0.93f, 0.26f, 0.8f},
    {0.93f, 0.6f, 0.73f},  {0.95f, 0.25f, 0.41f}, {0.69f, 0.38f, 0.39f}, {0.95f, 0.59f, 0.53f},
    {0.52f, 0.68f, 0.08f}, {0.49f, 0.82f, 0.16f}, {0.52f, 0.8f, 0.95f},  {0.79f, 0.72f, 0.82f},
    {0.69f, 0.68f, 0.36f}, {0.63f, 0.33f, 0.91f}, {0.36f, 1.0f, 0.74f},  {0.52f, 0.64f, 0.72f},
};

// Not repeatable: a second call continues where the first one stopped, unless exactly a full round
// of 20 was drawn.
std::vector<std::string> DrawNames(int count) {
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) names.push_back(CharacterThemeProvider::GetRandomName());
    return names;
}

std::vector<Rgba> DrawColors(int count) {
    std::vector<Rgba> colors;
    for (int i = 0; i < count; ++i) colors.push_back(CharacterThemeProvider::GetRandomColor());
    return colors;
}

// Passing both end iterators makes lists of different length compare as false instead of reading
// past the shorter one.
bool IsPermutationOfDeclared(const std::vector<Rgba>& colors) {
    return std::is_permutation(colors.begin(), colors.end(), DeclaredColors.begin(), DeclaredColors.end());
}

// Starts with one empty word and opens another at each space, so a leading, trailing or doubled
// space leaves an empty word in the result, which the caller then rejects.
std::vector<std::string> Words(const std::string& name) {
    std::vector<std::string> words(1);
    for (const char c : name) {
        if (c == ' ')
            words.emplace_back();
        else
            words.back().push_back(c);
    }
    return words;
}

class CharacterThemeProviderTest : public testing::Test {
protected:
    // The fixed seed makes every shuffle repeatable, and the draw count starts at zero so that the
    // tests can assert exact numbers of draws.
    void SetUp() override {
        CharacterThemeProvider::RestoreDeclaredOrderForTests();
        RandomSource::Seed(5150);
        RandomSource::ResetDrawCount();
    }
    // Later tests in the same process would otherwise inherit this test's shuffled pools.
    void TearDown() override { CharacterThemeProvider::RestoreDeclaredOrderForTests(); }
};

TEST_F(CharacterThemeProviderTest, BeforeAnyResetDrawsFollowTheDeclaredOrder) {
    EXPECT_EQ(DrawColors(20), DeclaredColors);
    const std::vector<std::string> names = DrawNames(20);
    // Handing out names and colours uses no random numbers; only shuffling does.
    EXPECT_EQ(RandomSource::DrawCount(), 0u);

    std::set<std::string> givenNames, familyNames;
    int twoWordFamilies = 0;
    for (const std::string& name : names) {
        const std::vector<std::string> words = Words(name);
        ASSERT_GE(words.size(), 2u) << name;
        ASSERT_LE(words.size(), 3u) << name;
        for (const std::string& word : words) {
            EXPECT_FALSE(word.empty()) << name;
            // The parameter is an unsigned char because isalpha is undefined for negative values,
            // which a plain char may hold.
            EXPECT_TRUE(std::all_of(word.begin(), word.end(), [](unsigned char c) {
                return std::isalpha(c);
            })) << name;
        }
        givenNames.insert(words[0]);
        // Takes everything after the first space, so a family name of two words stays in one
        // piece.
        familyNames.insert(name.substr(words[0].size() + 1));
        twoWordFamilies += words.size() == 3 ? 1 : 0;
    }
    EXPECT_EQ(givenNames.size(), 20u);
    EXPECT_EQ(familyNames.size(), 20u);
    EXPECT_EQ(twoWordFamilies, 1);
}

TEST_F(CharacterThemeProviderTest, AfterResetTwentyDrawsAreAllDifferentAndShuffled) {
    CharacterThemeProvider::Reset();
    // Three pools, given names, family names and colours, of 20 items each make 60.
    EXPECT_EQ(RandomSource::DrawCount(), 60u);  // each pool shuffled on its own, one draw per item

    const std::vector<Rgba> colors = DrawColors(20);
    EXPECT_TRUE(IsPermutationOfDeclared(colors));
    EXPECT_NE(colors, DeclaredColors);

    const std::vector<std::string> names = DrawNames(20);
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), 20u);
    // This also returns to the top, so both lists are full rounds from the first item and differ
    // by order or pairing, not by where they start.
    CharacterThemeProvider::RestoreDeclaredOrderForTests();
    EXPECT_NE(names, DrawNames(20));
}

// Given and family names are shuffled apart, so the pairs are new too, not only their order.
TEST_F(CharacterThemeProviderTest, ResetPairsGivenAndFamilyNamesAnew) {
    // Drawn before the reset, so this is the unshuffled pairing to compare with.
    const std::vector<std::string> declared = DrawNames(20);
    CharacterThemeProvider::Reset();
    const std::vector<std::string> shuffled = DrawNames(20);
    const std::set<std::string> declaredPairs(declared.begin(), declared.end());
    EXPECT_TRUE(std::any_of(shuffled.begin(), shuffled.end(),
                            [&](const std::string& name) { return !declaredPairs.contains(name); }));
}

// Whatever was handed out before, a reset hands out from the top of its new order.
TEST_F(CharacterThemeProviderTest, ResetStartsFromTheTopWhateverWasDrawnBefore) {
    // Two resets in a row shuffle twice from the seed. The second half repeats the same two
    // shuffles from the same seed with draws in between, so a position that survived the reset
    // would shift the lists.
    CharacterThemeProvider::Reset();
    CharacterThemeProvider::Reset();
    const std::vector<std::string> namesAfterTwoResets = DrawNames(20);
    const std::vector<Rgba> colorsAfterTwoResets = DrawColors(20);

    CharacterThemeProvider::RestoreDeclaredOrderForTests();
    RandomSource::Seed(5150);
    CharacterThemeProvider::Reset();
    // Leaves the names at position 7 and the colours at 3, two different places in the middle of
    // their pools.
    DrawNames(7);
    DrawColors(3);
    CharacterThemeProvider::Reset();
    EXPECT_EQ(DrawNames(20), namesAfterTwoResets);
    EXPECT_EQ(DrawColors(20), colorsAfterTwoResets);
}

TEST_F(CharacterThemeProviderTest, DrawPastTheEndWrapsToTheTop) {
    CharacterThemeProvider::Reset();
    // 41 draws are two full rounds of 20 and one more, so indices 20 and 40 both fall on item 0
    // and index 21 on item 1.
    const std::vector<std::string> names = DrawNames(41);
    const std::vector<Rgba> colors = DrawColors(41);
    EXPECT_EQ(names[20], names[0]);
    EXPECT_EQ(names[40], names[0]);
    EXPECT_EQ(colors[20], colors[0]);
    EXPECT_EQ(colors[21], colors[1]);
}

}  // namespace
