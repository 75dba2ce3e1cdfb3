#pragma once
#include <cstdint>
#include <vector>

#include "platform/Physics.h"

class ColliderProxy;
class btDispatcher;

// Turns the engine's contact manifolds into begin / persist / end (and enter / stay / leave) reports.
// After each step it gathers the touching collider pairs, diffs them against the previous step's and
// tells the components of both colliders' objects. All storage is kept between steps, so a steady
// step allocates nothing.
class ContactTracker {
public:
    ContactTracker();

    void Update(btDispatcher& dispatcher);

private:
    enum class Phase { Begin, Persist, End };

    // One touching contact point of a pair; `a` has the lower id and the normal points towards it.
    struct Entry {
        uint64_t key;
        ColliderProxy* a;
        ColliderProxy* b;
        ContactPoint point;
    };
    struct Pair {
        uint64_t key;
        ColliderProxy* a;
        ColliderProxy* b;
        bool trigger;
        uint32_t first;  // into _entries
        uint32_t count;
    };

    void Collect(btDispatcher& dispatcher);
    void Group();
    void Diff();
    void Report(Phase phase, const Pair& pair);
    void Tell(ColliderProxy& receiver, ColliderProxy& other, Phase phase, const Pair& pair, bool flip);
    static bool Hears(const SceneObject& object);
    static void Deliver(Component& c, Phase phase, bool trigger, const ContactReport& report);

    std::vector<Entry> _entries;
    std::vector<Pair> _current;
    std::vector<Pair> _previous;
    ContactReport _report;
};
