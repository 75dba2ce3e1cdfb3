// The report's words for a level: the tutorial by name, a death as such rather than a rank of 0.
#include <gtest/gtest.h>

#include "app/headless/LevelResult.h"

namespace {

TEST(LevelResult, TheTutorialIsNamedAndADeathSaysDied) {
    const struct {
        LevelResult result;
        const char* line;
    } cases[] = {
        {{0, true, 1, 200.0f, 20.94f}, "tutorial: won, rank 1, fat 200.0 kg, 20.9 s"},
        {{0, false, 0, 0.0f, 12.5f}, "tutorial: lost, died, fat 0.0 kg, 12.5 s"},
        {{3, false, 0, 0.0f, 8.2f}, "level 3: lost, died, fat 0.0 kg, 8.2 s"},
        {{3, false, 5, 41.0f, 30.0f}, "level 3: lost, rank 5, fat 41.0 kg, 30.0 s"},
        {{12, true, 3, 57.3f, 30.04f}, "level 12: won, rank 3, fat 57.3 kg, 30.0 s"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.result.ToLine(), c.line);
}

}  // namespace
