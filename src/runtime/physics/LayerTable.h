#pragma once
#include <array>
#include <bit>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Physics.h"

// Collision layers by name, each a bit, and which layers collide with which. Layers are numbered as
// they are first named and keep their bit for the world's lifetime; an engine object carries the
// bits of the layers of its colliders (a body with several solid colliders may carry several).
class LayerTable {
public:
    static constexpr size_t MaxLayers = 64;

    LayerTable();

    // The bit of a layer, naming it if new; an empty name is the default layer. Past the last free
    // bit a new name is logged and placed on the default layer.
    uint64_t Bit(std::string_view name);

    // Whether any layer of one side collides with any layer of the other.
    bool Collide(uint64_t layersA, uint64_t layersB) const {
        while (layersA) {
            const int layer = std::countr_zero(layersA);
            if (_collidesWith[static_cast<size_t>(layer)] & layersB) return true;
            layersA &= layersA - 1;
        }
        return false;
    }

    // The live pair tables; a pair in any of them is ignored.
    void AddTable(const CollisionLayers& table);
    void RemoveTable(const CollisionLayers& table);

private:
    void Rebuild();

    std::vector<std::string> _names;  // index = bit number
    std::vector<const CollisionLayers*> _tables;
    std::array<uint64_t, MaxLayers> _collidesWith{};
};
