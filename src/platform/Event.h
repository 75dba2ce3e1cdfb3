#pragma once
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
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
// destroyed component. Neither raising nor the first few subscriptions allocate: the first
// subscribers live inside the list itself (most lists have one or two), and entries changed during
// a raise are stamped rather than moved, so the walk needs no copy.
template <class... Args>
class Event {
public:
    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;
    // A list that goes away with its owner while a raise walks it (a handler destroyed the owner)
    // hands its entries to the walks, which finish as they began.
    ~Event() {
        if (!_walks) return;
        auto orphan = std::make_shared<std::vector<Entry>>();
        for (size_t i = 0; i < _count; ++i) orphan->push_back(std::move(At(i)));
        for (Walk* walk = _walks; walk; walk = walk->outer) walk->orphan = orphan;
    }

    template <class T>
    void Subscribe(T* owner, void (T::*method)(Args...)) {
        Entry entry;
        entry.target = static_cast<void*>(owner);
        if constexpr (std::is_base_of_v<Object, T>) entry.owner = static_cast<const Object*>(owner)->Handle();
        static_assert(sizeof(method) <= sizeof(entry.method), "member function pointer too large");
        std::memcpy(entry.method, &method, sizeof(method));
        entry.thunk = &CallMember<T>;
        Append(std::move(entry));
    }

    // Takes out one subscription of this owner and method (the earliest).
    template <class T>
    void Unsubscribe(T* owner, void (T::*method)(Args...)) {
        unsigned char bytes[sizeof(Entry::method)] = {};
        std::memcpy(bytes, &method, sizeof(method));
        // An entry left by an earlier life at the same address (its owner's handle is gone) is
        // not this owner's.
        ObjectHandle handle;
        if constexpr (std::is_base_of_v<Object, T>) handle = static_cast<const Object*>(owner)->Handle();
        RemoveFirst([&](const Entry& e) {
            return e.target == static_cast<void*>(owner) && e.owner == handle && e.thunk == &CallMember<T> &&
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
        Append(std::move(entry));
        return SubscriptionId{id};
    }

    void Unsubscribe(SubscriptionId id) {
        RemoveFirst([&](const Entry& e) { return e.id != 0 && e.id == id.value; });
    }

    void Raise(Args... args) const {
        if (_count == 0) return;
        Walk walk{++_clock, _walks, nullptr};
        WalkOn(walk);
        const WalkEnd end{*this, walk};  // also when a handler throws
        bool sawDead = false;
        // Entries added meanwhile are stamped later than the walk and not called; none is moved
        // while a walk is on, so the indices hold.
        for (size_t i = 0; i < (walk.orphan ? walk.orphan->size() : _count); ++i) {
            const Entry& entry = walk.orphan ? (*walk.orphan)[i] : At(i);
            if (entry.added > walk.at || entry.removed < walk.at) continue;
            if (!entry.owner.IsNull() && !Object::Resolve(entry.owner)) {
                sawDead = true;
                continue;
            }
            // A copy: the handler may add subscribers, which can move the spilled entries.
            const Entry call = entry;
            call.thunk(call, args...);
        }
        if (!walk.orphan && !walk.outer) Compact(sawDead);
    }

    void operator()(Args... args) const { Raise(args...); }

    // Live subscribers (those whose owner still exists).
    int Count() const {
        int count = 0;
        for (size_t i = 0; i < _count; ++i) {
            const Entry& e = At(i);
            if (e.removed == Never && (e.owner.IsNull() || Object::Resolve(e.owner))) ++count;
        }
        return count;
    }
    void Clear() {
        if (_walks) {
            const uint64_t now = ++_clock;
            for (size_t i = 0; i < _count; ++i)
                if (At(i).removed == Never) At(i).removed = now;
            return;
        }
        for (size_t i = 0; i < _count; ++i) At(i) = Entry{};
        _spilled.clear();
        _count = 0;
    }

private:
    struct Entry;

public:
    // The room of the subscribers beyond the first few, handed from a list that goes to a new one
    // (a kept copy reused, see RebuildInPlace), so that the new list's subscriptions allocate
    // nothing. The list giving it up is left empty; it must not be in a raise.
    using Room = std::vector<Entry>;
    // Room made now for this many subscribers, for a list that will have many.
    void Reserve(size_t subscribers) {
        if (subscribers > InlineEntries) _spilled.reserve(subscribers - InlineEntries);
    }
    Room ReleaseRoom() {
        Clear();
        return std::move(_spilled);
    }
    void AdoptRoom(Room room) {
        if (_count > InlineEntries) return;  // holds subscribers of its own there already
        room.clear();
        _spilled = std::move(room);
    }

private:
    static constexpr uint64_t Never = std::numeric_limits<uint64_t>::max();
    static constexpr size_t InlineEntries = 3;

    struct Entry {
        ObjectHandle owner;
        void* target = nullptr;
        void (*thunk)(const Entry&, Args...) = nullptr;
        alignas(void*) unsigned char method[2 * sizeof(void*)] = {};
        std::shared_ptr<std::function<void(Args...)>> callable;
        uint64_t id = 0;
        uint64_t added = 0;        // clock stamp of the subscription
        uint64_t removed = Never;  // clock stamp of the unsubscription during a walk
    };
    // One raise in progress; nested raises chain outwards.
    struct Walk {
        uint64_t at;
        Walk* outer;
        std::shared_ptr<std::vector<Entry>> orphan;  // the entries, once the list itself is gone
    };

    struct WalkEnd {
        const Event& event;
        const Walk& walk;
        ~WalkEnd() {
            if (!walk.orphan) event._walks = walk.outer;
        }
    };
    // The walk stays listed only while it runs: WalkEnd takes it out, which the compiler's check
    // for stored addresses of locals cannot follow.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdangling-pointer"
#endif
    void WalkOn(Walk& walk) const {
        _walks = &walk;
    }
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

    template <class T>
    static void CallMember(const Entry& entry, Args... args) {
        void (T::*method)(Args...);
        std::memcpy(&method, entry.method, sizeof(method));
        (static_cast<T*>(entry.target)->*method)(args...);
    }
    static void CallCallable(const Entry& entry, Args... args) {
        (*entry.callable)(args...);
    }

    static uint64_t NextId() {
        static uint64_t next = 0;
        return ++next;
    }

    Entry& At(size_t i) {
        return i < InlineEntries ? _inline[i] : _spilled[i - InlineEntries];
    }
    const Entry& At(size_t i) const {
        return i < InlineEntries ? _inline[i] : _spilled[i - InlineEntries];
    }

    void Append(Entry entry) {
        entry.added = ++_clock;
        if (_count < InlineEntries)
            _inline[_count] = std::move(entry);
        else
            _spilled.push_back(std::move(entry));
        ++_count;
    }

    template <class Match>
    void RemoveFirst(Match match) {
        for (size_t i = 0; i < _count; ++i) {
            Entry& e = At(i);
            if (e.removed != Never || !match(e)) continue;
            if (_walks)
                e.removed = ++_clock;  // taken out once the walks are done
            else
                EraseAt(i);
            return;
        }
    }

    void EraseAt(size_t i) {
        for (; i + 1 < _count; ++i) At(i) = std::move(At(i + 1));
        PopBack();
    }
    void PopBack() {
        --_count;
        if (_count >= InlineEntries)
            _spilled.pop_back();
        else
            _inline[_count] = Entry{};
    }

    // Drops the entries taken out during the walks, and those of destroyed owners when one was seen.
    void Compact(bool dropDead) const {
        size_t kept = 0;
        for (size_t i = 0; i < _count; ++i) {
            Entry& e = const_cast<Event*>(this)->At(i);
            const bool gone =
                e.removed != Never || (dropDead && !e.owner.IsNull() && !Object::Resolve(e.owner));
            if (gone) continue;
            if (kept != i) const_cast<Event*>(this)->At(kept) = std::move(e);
            ++kept;
        }
        while (_count > kept) const_cast<Event*>(this)->PopBack();
    }

    // Raising is const to its callers; the walk bookkeeping and the dropping of dead entries are not
    // part of what the list says.
    mutable std::array<Entry, InlineEntries> _inline;
    mutable std::vector<Entry> _spilled;
    mutable size_t _count = 0;
    mutable uint64_t _clock = 0;
    mutable Walk* _walks = nullptr;
};
