/*
 * Keeps the registered factories with their order numbers and makes a new set of systems from them
 * on each MakeAll.
 */
#include "runtime/core/RuntimeSystem.h"

#include <algorithm>
#include <utility>

namespace {
std::vector<std::pair<int, RuntimeSystems::Factory>>& Factories() {
    // Built on first use, so registrations run by static initializers in other source files find
    // it ready.
    static std::vector<std::pair<int, RuntimeSystems::Factory>> factories;
    return factories;
}
}  // namespace

bool RuntimeSystems::Add(int order, Factory factory) {
    Factories().emplace_back(order, std::move(factory));
    return true;
}

std::vector<std::unique_ptr<RuntimeSystem>> RuntimeSystems::MakeAll() {
    auto factories = Factories();
    // Stable, so systems with equal numbers keep their registration order.
    std::stable_sort(factories.begin(), factories.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::unique_ptr<RuntimeSystem>> systems;
    for (auto& [order, factory] : factories) systems.push_back(factory());
    return systems;
}
