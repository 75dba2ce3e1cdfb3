// Slot table behind ObjectHandle: a handle resolves only while its slot's generation matches.
#include <stdexcept>
#include <vector>

#include "platform/Object.h"
#include "platform/Ref.h"
#include "runtime/core/RuntimeAccess.h"

namespace {

struct SlotTable {
    std::vector<ObjectSlot> slots = std::vector<ObjectSlot>(1);  // slot 0 is the null handle
    std::vector<uint32_t> free;
};

SlotTable& Table() {
    static SlotTable table;
    return table;
}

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
        RuntimeAccess::PublishSlots(table.slots.data(), static_cast<uint32_t>(table.slots.size()));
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

void Object::Retire() {
    SlotTable& table = Table();
    ObjectSlot& slot = table.slots[_handle.index];
    if (slot.generation != _handle.generation) return;  // already retired
    slot.object = nullptr;
    ++slot.generation;
    table.free.push_back(_handle.index);
}

void ThrowGoneReference() {
    throw std::logic_error("reference to a destroyed object used");
}
