#pragma once
#include <cstdint>

// An opaque id with a generation count: once its object is destroyed the id never resolves again,
// even when the slot is reused, so a stale id reads as none instead of pointing at a stranger.
struct ObjectHandle {
    uint32_t index = 0;
    uint32_t generation = 0;
    bool operator==(const ObjectHandle&) const = default;
    bool IsNull() const { return index == 0; }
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

    static Object* Resolve(ObjectHandle handle);

protected:
    // Makes every handle to this object read as none from now on.
    void Retire();
    // A retired object that lives again (a kept clone reused) takes a new handle: the old ones
    // still read as none.
    void Renew();

private:
    ObjectHandle _handle;
};
