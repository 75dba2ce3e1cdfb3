#pragma once
#include <cstddef>
#include <utility>
#include <vector>

// A recorder's list within the room made for it up front: once full, its older half goes, so that
// recording never allocates and the latest entries stay, in order. Nothing replays from these
// lists (a replay file holds the input); they are for tests and headless runs.
template <class T, class Value>
void AppendWithinRoom(std::vector<T>& list, size_t room, Value&& value) {
    if (list.size() >= room) list.erase(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(room / 2));
    list.emplace_back(std::forward<Value>(value));
}
