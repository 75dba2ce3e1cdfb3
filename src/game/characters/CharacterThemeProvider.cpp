/*
 * Hands out names and colours from three pools, each with its own running index. Reset shuffles
 * the pools and sets the indexes back to 0, and the draws then walk through them in order.
 * Shuffling once and walking on, instead of picking at random each time, is what prevents repeats
 * until a pool is used up.
 */
#include "game/characters/CharacterThemeProvider.h"

#include <array>
#include <cstddef>
#include <string_view>
#include <vector>

#include "game/foundation/GeneralFuncs.h"

namespace {
// Constant-initialised, so they are ready before any other file's start-up code could draw.
constexpr std::array<std::string_view, 20> DeclaredVorNames = {
    "Milo", "Pip",    "Tilda", "Bruno", "Nora", "Otto",  "Wanda", "Rufus", "Greta", "Hugo",
    "Ivy",  "Jasper", "Lulu",  "Mabel", "Ned",  "Olive", "Percy", "Rosie", "Sid",   "Trixie",
};

constexpr std::array<std::string_view, 20> DeclaredSurNames = {
    "Puddington", "Crumb",      "Wobble",   "Dumpling", "Gravy",    "Marzipan",  "Noodle",
    "Pickles",    "Butterbean", "Custard",  "Fudge",    "Honeybun", "Jellyroll", "Muffin",
    "Nougat",     "Pretzel",    "Sprinkle", "Toffee",   "Waffle",   "Van Dough",
};

// As long as the three lists are equally long, names and colours start repeating at the same draw.
constexpr std::array<Rgba, 20> DeclaredColors = {{
    {0.94f, 0.56f, 0.0f},  {0.87f, 0.73f, 0.9f},  {0.95f, 0.95f, 0.0f},  {0.78f, 0.72f, 0.58f},
    {0.0f, 0.87f, 0.69f},  {0.52f, 0.96f, 0.67f}, {0.65f, 0.67f, 1.0f},  {0.93f, 0.26f, 0.8f},
    {0.93f, 0.6f, 0.73f},  {0.95f, 0.25f, 0.41f}, {0.69f, 0.38f, 0.39f}, {0.95f, 0.59f, 0.53f},
    {0.52f, 0.68f, 0.08f}, {0.49f, 0.82f, 0.16f}, {0.52f, 0.8f, 0.95f},  {0.79f, 0.72f, 0.82f},
    {0.69f, 0.68f, 0.36f}, {0.63f, 0.33f, 0.91f}, {0.36f, 1.0f, 0.74f},  {0.52f, 0.64f, 0.72f},
}};

// Working copies of the declared lists, because those are constant and can't be shuffled in place.
struct Pools {
    std::vector<std::string> vorNames =
        std::vector<std::string>(DeclaredVorNames.begin(), DeclaredVorNames.end());
    std::vector<std::string> surNames =
        std::vector<std::string>(DeclaredSurNames.begin(), DeclaredSurNames.end());
    std::vector<Rgba> colors = std::vector<Rgba>(DeclaredColors.begin(), DeclaredColors.end());
    std::size_t vorNameIndex = 0;
    std::size_t sureNameIndex = 0;
    std::size_t colorIndex = 0;
};

// Built on first use, so a draw made during another file's start-up code still finds the pools.
Pools& ThePools() {
    static Pools pools;
    return pools;
}

// The index only grows and the modulo wraps it: with 20 items, index 20 gives item 0 again. The
// pool must not be empty. The reference points into the pool, so it must not be kept across a
// Reset.
template <class T>
const T& Next(const std::vector<T>& pool, std::size_t& index) {
    const T& item = pool[index % pool.size()];
    ++index;
    return item;
}
}  // namespace

// Shuffles the order left by the previous level, not the declared one. Separate shuffles also
// change which given name meets which family name.
void CharacterThemeProvider::Reset() {
    Pools& pools = ThePools();
    pools.vorNameIndex = pools.sureNameIndex = pools.colorIndex = 0;
    pools.vorNames = GeneralFuncs::RandomizeList(pools.vorNames);
    pools.surNames = GeneralFuncs::RandomizeList(pools.surNames);
    pools.colors = GeneralFuncs::RandomizeList(pools.colors);
}

std::string CharacterThemeProvider::GetRandomName() {
    Pools& pools = ThePools();
    // Drawing the family name moves a different pool's index, so this reference stays good.
    const std::string& vorName = Next(pools.vorNames, pools.vorNameIndex);
    return vorName + " " + Next(pools.surNames, pools.sureNameIndex);
}

Rgba CharacterThemeProvider::GetRandomColor() {
    Pools& pools = ThePools();
    return Next(pools.colors, pools.colorIndex);
}

// Assigning a fresh Pools restores the order and all three indexes together.
void CharacterThemeProvider::RestoreDeclaredOrderForTests() {
    ThePools() = Pools{};
}
