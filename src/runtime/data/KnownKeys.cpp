/*
 * Compares the keys of a map with a list of accepted ones and words the error for a key outside
 * that list.
 */
#include "runtime/data/KnownKeys.h"

#include <algorithm>

#include "platform/Data.h"
#include "platform/Registry.h"

std::string KnownKeys::Unknown(std::string_view key, std::string_view place, Keys takes) {
    std::string list;
    // The separator goes in once the list holds something: "a" and "b" give "a, b".
    for (std::string_view k : takes) list += (list.empty() ? "" : ", ") + std::string(k);
    return "unknown key '" + DataNode::Excerpt(key) + "' " + std::string(place) + " (it takes: " + list + ")";
}

bool KnownKeys::Check(const DataNode& map, std::string_view place, Keys takes, LoadContext& context) {
    bool ok = true;
    for (const auto& [key, value] : map.entries) {
        // The match is exact, and a miss does not end the loop, so one call reports all the stray
        // keys.
        if (std::find(takes.begin(), takes.end(), key) != takes.end()) continue;
        context.ErrorAtKey(value, Unknown(key, place, takes));
        ok = false;
    }
    return ok;
}

bool KnownKeys::Check(const DataNode& map, std::string_view place,
                      std::initializer_list<std::string_view> takes, LoadContext& context) {
    // The span borrows the list's array, which lives until this call returns.
    return Check(map, place, Keys(takes.begin(), takes.size()), context);
}
