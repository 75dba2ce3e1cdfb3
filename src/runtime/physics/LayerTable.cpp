/*
 * Numbers layers by name and keeps, for each one, a 64-bit mask of the layers it collides with.
 * Masks are rebuilt from all registered tables, so a pair listed twice stays ignored until both
 * tables go.
 */
#include "runtime/physics/LayerTable.h"

#include <algorithm>
#include <bit>

#include "platform/Log.h"

// The default layer is named first and so owns bit 0, the value 1 that Bit falls back on.
LayerTable::LayerTable() {
    _names.emplace_back(DefaultLayer);
    Rebuild();
}

uint64_t LayerTable::Bit(std::string_view name) {
    if (name.empty()) name = DefaultLayer;
    const auto found = std::find(_names.begin(), _names.end(), name);
    if (found != _names.end()) return uint64_t{1} << (found - _names.begin());
    if (_names.size() == MaxLayers) {
        Log::Error("too many collision layers: '" + std::string(name) + "' is put on the default layer");
        return 1;
    }
    _names.emplace_back(name);  // its row already collides with everything
    return uint64_t{1} << (_names.size() - 1);
}

void LayerTable::AddTable(const CollisionLayers& table) {
    _tables.push_back(&table);
    Rebuild();
}

void LayerTable::RemoveTable(const CollisionLayers& table) {
    std::erase(_tables, &table);
    Rebuild();
}

void LayerTable::Rebuild() {
    // Every row starts full, also those of layers named later.
    _collidesWith.fill(~uint64_t{0});
    for (const CollisionLayers* table : _tables) {
        for (const LayerPair& pair : table->IgnoredPairs()) {
            const uint64_t a = Bit(pair.first);
            const uint64_t b = Bit(pair.second);
            // Both rows are cleared so that Collide answers alike either way round: for bits 0 and
            // 2, row 0 loses 4 and row 2 loses 1.
            _collidesWith[static_cast<size_t>(std::countr_zero(a))] &= ~b;
            _collidesWith[static_cast<size_t>(std::countr_zero(b))] &= ~a;
        }
    }
}
