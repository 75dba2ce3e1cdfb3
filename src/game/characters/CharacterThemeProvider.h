#pragma once

// Names and colours for the characters. The player is always "Player" in the same blue; opponents
// draw from pools that are shuffled at the start of every level, so that no two opponents of one
// level share a name or a colour. Static members only; the pools live for the whole run.

#include <string>

#include "platform/Math.h"

class CharacterThemeProvider {
public:
    CharacterThemeProvider() = delete;

    static constexpr Rgba PlayerColor{0.16f, 0.49f, 0.89f, 1.0f};
    static inline const std::string PlayerName{"Player"};

    // A new level's draw: every pool shuffled on its own, handing out from the top again.
    static void Reset();

    // The next opponent's "Given Family" name and colour. A level holds at most 20 opponents; a
    // 21st draw wraps to the top of the pool.
    static std::string GetRandomName();
    static Rgba GetRandomColor();

    // The pools are static, so tests put them back as declared (unshuffled, from the top).
    static void RestoreDeclaredOrderForTests();
};
