#pragma once
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "platform/Object.h"

// Identifies a callable subscriber so that it can be taken out again.
struct SubscriptionId {
    uint64_t value = 0;
    bool operator==(const SubscriptionId&) const = default;
};

// An observer list. Subscribers are called synchronously in subscription order; a raise walks the
// list as it stood when the raise began (changes made meanwhile count from the next raise).
// A subscriber whose owner has been destroyed is skipped and dropped, so a handler never runs on a
// destroyed component. Raising allocates nothing: the list is copied only when it is changed while
// a raise is walking it.
template <class... Args>
class Event {
public:
    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    template <class T>
    void Subscribe(T* owner, void (T::*method)(Args...)) {
        Entry entry;
        entry.target = static_cast<void*>(owner);
        if constexpr (std::is_base_of_v<Object, T>) entry.owner = static_cast<const Object*>(owner)->Handle();
        static_assert(sizeof(method) <= sizeof(entry.method), "member function pointer too large");
        std::memcpy(entry.method, &method, sizeof(method));
        entry.thunk = &CallMember<T>;
        Writable().push_back(std::move(entry));
    }

    // Takes out one subscription of this owner and method (the earliest).
    template <class T>
    void Unsubscribe(T* owner, void (T::*method)(Args...)) {
        unsigned char bytes[sizeof(Entry::method)] = {};
        std::memcpy(bytes, &method, sizeof(method));
        RemoveFirst([&](const Entry& e) {
            return e.target == static_cast<void*>(owner) && e.thunk == &CallMember<T> &&
                   std::memcmp(e.method, bytes, sizeof(bytes)) == 0;
        });
    }

    // A callable subscriber, optionally tied to an owner whose destruction drops it.
    SubscriptionId Subscribe(std::function<void(Args...)> callable, const Object* owner = nullptr) {
        Entry entry;
        entry.callable = std::make_shared<std::function<void(Args...)>>(std::move(callable));
        entry.thunk = &CallCallable;
        if (owner) entry.owner = owner->Handle();
        const uint64_t id = NextId();
        entry.id = id;
        Writable().push_back(std::move(entry));
        return SubscriptionId{id};
    }

    void Unsubscribe(SubscriptionId id) {
        RemoveFirst([&](const Entry& e) { return e.id != 0 && e.id == id.value; });
    }

    void Raise(Args... args) const {
        if (!_list) return;
        std::shared_ptr<std::vector<Entry>> snapshot = _list;  // keeps the walked list alive and unchanged
        bool sawDead = false;
        for (const Entry& entry : *snapshot) {
            if (!entry.owner.IsNull() && !Object::Resolve(entry.owner)) {
                sawDead = true;
                continue;
            }
            entry.thunk(entry, args...);
        }
        snapshot.reset();
        if (sawDead) DropDead();
    }

    void operator()(Args... args) const { Raise(args...); }

    // Live subscribers (those whose owner still exists).
    int Count() const {
        int count = 0;
        if (_list)
            for (const Entry& e : *_list) count += (e.owner.IsNull() || Object::Resolve(e.owner)) ? 1 : 0;
        return count;
    }
    void Clear() { _list.reset(); }

private:
    struct Entry {
        ObjectHandle owner;
        void* target = nullptr;
        void (*thunk)(const Entry&, Args...) = nullptr;
        alignas(void*) unsigned char method[2 * sizeof(void*)] = {};
        std::shared_ptr<std::function<void(Args...)>> callable;
        uint64_t id = 0;
    };

    template <class T>
    static void CallMember(const Entry& entry, Args... args) {
        void (T::*method)(Args...);
        std::memcpy(&method, entry.method, sizeof(method));
        (static_cast<T*>(entry.target)->*method)(args...);
    }
    static void CallCallable(const Entry& entry, Args... args) { (*entry.callable)(args...); }

    static uint64_t NextId() {
        static uint64_t next = 0;
        return ++next;
    }

    // The list to change: a private copy when a raise is still walking the current one.
    std::vector<Entry>& Writable() {
        if (!_list)
            _list = std::make_shared<std::vector<Entry>>();
        else if (_list.use_count() > 1)
            _list = std::make_shared<std::vector<Entry>>(*_list);
        return *_list;
    }

    template <class Match>
    void RemoveFirst(Match match) {
        if (!_list) return;
        for (size_t i = 0; i < _list->size(); ++i) {
            if (match((*_list)[i])) {
                std::vector<Entry>& list = Writable();
                list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
                return;
            }
        }
    }

    void DropDead() const {
        if (!_list || _list.use_count() > 1) return;  // a raise further up is still walking it
        std::erase_if(*_list, [](const Entry& e) { return !e.owner.IsNull() && !Object::Resolve(e.owner); });
    }

    mutable std::shared_ptr<std::vector<Entry>> _list;
};
