// Slot table behind ObjectHandle: a handle resolves only while its slot's generation matches.
#include <cstddef>
#include <stdexcept>
#include <vector>

#include "platform/Object.h"
#include "platform/Ref.h"

namespace {

struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
};

struct SlotTable {
    std::vector<Slot> slots = std::vector<Slot>(1);  // slot 0 is the null handle
    std::vector<uint32_t> free;
};

SlotTable& Table() {
    static SlotTable table;
    return table;
}

// Where Resolve reads the slots: handles are resolved far more often than objects are made, and a
// plain constant-initialised view skips the table's first-use guard. Kept up to date by Renew, the
// only place the table grows; empty (everything resolves to none) before the first object.
constinit const Slot* g_slots = nullptr;
constinit size_t g_slotCount = 0;

}  // namespace

Object::Object() {
    Renew();
}

void Object::Renew() {
    SlotTable& table = Table();
    uint32_t index;
    if (!table.free.empty()) {
        index = table.free.back();
        table.free.pop_back();
    } else {
        index = static_cast<uint32_t>(table.slots.size());
        table.slots.emplace_back();
        // Every slot may come free: the list has room for all, so retiring allocates nothing.
        table.free.reserve(table.slots.capacity());
        g_slots = table.slots.data();
        g_slotCount = table.slots.size();
    }
    table.slots[index].object = this;
    _handle = ObjectHandle{index, table.slots[index].generation};
}

Object::~Object() {
    Retire();
}

bool Object::IsAlive() const {
    return Resolve(_handle) == this;
}

Object* Object::Resolve(ObjectHandle handle) {
    if (handle.index == 0 || handle.index >= g_slotCount) return nullptr;
    const Slot& slot = g_slots[handle.index];
    return slot.generation == handle.generation ? slot.object : nullptr;
}

void Object::Retire() {
    SlotTable& table = Table();
    Slot& slot = table.slots[_handle.index];
    if (slot.generation != _handle.generation) return;  // already retired
    slot.object = nullptr;
    ++slot.generation;
    table.free.push_back(_handle.index);
}

void ThrowGoneReference() {
    throw std::logic_error("reference to a destroyed object used");
}
