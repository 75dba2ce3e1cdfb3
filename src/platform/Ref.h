/*
 * Stores an object's handle rather than its address and resolves it on every access, so a
 * reference to a gone object tests as null and only dereferencing it ends in ThrowGoneReference.
 */
#pragma once
#include <cstddef>
#include <type_traits>

#include "platform/Object.h"

[[noreturn]] void ThrowGoneReference();

// A checked reference: reads as none once its object has been destroyed. Game code holds other
// objects only through these.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    // The cast to the base compiles only where T is a complete type.
    Ref(T* object) : _handle(object ? static_cast<const Object*>(object)->Handle() : ObjectHandle{}) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.Get())) {}

    // The downcast is unchecked; it holds because the constructors take handles only from a T.
    T* Get() const { return static_cast<T*>(Object::Resolve(_handle)); }
    T* operator->() const {
        T* object = Get();
        if (!object) ThrowGoneReference();
        return object;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return Get() != nullptr; }

    // Compares resolved objects, so references to two different destroyed objects are equal.
    bool operator==(const Ref& other) const { return Get() == other.Get(); }
    bool operator==(const T* object) const { return Get() == object; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }

    // Unlike Get, this does not change when the object goes.
    ObjectHandle Handle() const { return _handle; }
    void Reset() { _handle = {}; }

private:
    ObjectHandle _handle;
};
