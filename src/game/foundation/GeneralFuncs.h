#pragma once

// Shared random helpers and the desktop-host query. All randomness goes through the platform's one
// global generator, which the game never seeds.

#include <utility>
#include <vector>

#include "platform/Random.h"

class GeneralFuncs {
public:
    GeneralFuncs() = delete;

    // A new list with the same elements in random order; list itself is left alone. Each element is
    // picked out of what remains by one int draw, so a list of n draws exactly n times and every
    // order is equally likely.
    template <class T>
    static std::vector<T> RandomizeList(const std::vector<T>& list) {
        std::vector<T> working;
        std::vector<T> result;
        RandomizeListInto(list, working, result);
        return result;
    }

    // The same shuffle into `result`, with `working` as room for what remains to be picked: callers
    // that keep both (reserved) shuffle without allocating.
    template <class T>
    static void RandomizeListInto(const std::vector<T>& list, std::vector<T>& working,
                                  std::vector<T>& result) {
        working.assign(list.begin(), list.end());
        result.clear();
        result.reserve(working.size());
        while (!working.empty()) {
            const int index = Random::Range(0, static_cast<int>(working.size()));
            const auto at = working.begin() + index;
            result.push_back(std::move(*at));
            working.erase(at);
        }
    }

    // True with probability chance; certain outcomes (chance <= 0 or >= 1) draw nothing.
    static bool CheckChange(float chance);
    static bool CheckHalfChance();

    // Whether we run on a desktop development host. Every build of ours is the phone build, where
    // this is false; the desktop plays through the same touch path.
    static bool IsItEditorOrWindows();
    static void SetEditorOrWindowsForTests(bool value);
};
