#pragma once
#include <cstdint>

#include "platform/RuntimeAccess.h"

// An opaque id with a generation count: once its object is destroyed the id never resolves again,
// even when the slot is reused, so a stale id reads as none instead of pointing at a stranger.
struct ObjectHandle {
    uint32_t index = 0;
    uint32_t generation = 0;
    bool operator==(const ObjectHandle&) const = default;
    bool IsNull() const { return index == 0; }
};

// What a handle's index points at; the runtime keeps the table.
struct ObjectSlot {
    class Object* object = nullptr;
    uint32_t generation = 1;
};

// Base of everything the runtime hosts (scene objects and components).
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectHandle Handle() const { return _handle; }
    // False from the moment the object is destroyed (after its destruction steps ran).
    bool IsAlive() const;

    // Inline: references resolve on every use, far more often than objects are made.
    static Object* Resolve(ObjectHandle handle) {
        if (handle.index == 0 || handle.index >= s_slotCount) return nullptr;
        const ObjectSlot& slot = s_slots[handle.index];
        return slot.generation == handle.generation ? slot.object : nullptr;
    }

protected:
    // Makes every handle to this object read as none from now on.
    void Retire();
    // A retired object that lives again (a kept clone reused) takes a new handle: the old ones
    // still read as none.
    void Renew();

private:
    friend struct RuntimeAccess;
    // The slot table's storage as the runtime last grew it; empty (everything resolves to none)
    // before the first object.
    static inline const ObjectSlot* s_slots = nullptr;
    static inline uint32_t s_slotCount = 0;

    ObjectHandle _handle;
};
