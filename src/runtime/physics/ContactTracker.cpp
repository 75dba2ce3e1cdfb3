/*
 * Finds which collider pairs touch after a step and reports what changed since the step before.
 * Touching points are sorted by pair key, folded into one record per pair, and merged with the
 * previous step's records, which are sorted the same way. Handlers run in the middle of that merge
 * and may take colliders out of the world, so membership is checked again around each delivery.
 * Pairs hold plain proxy pointers for one more step, so a removed proxy must stay allocated until
 * the next diff is over.
 */
#include "runtime/physics/ContactTracker.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <utility>

#include "platform/SceneObject.h"
#include "runtime/core/ObjectWorld.h"
#include "runtime/core/RuntimeAccess.h"
#include "runtime/physics/BulletMath.h"
#include "runtime/physics/ColliderProxy.h"

using BulletMath::FromBullet;

namespace {
// A starting capacity, not a limit: the vectors grow past it.
constexpr size_t InitialPairs = 512;
}  // namespace

ContactTracker::ContactTracker() {
    _entries.reserve(InitialPairs * 2);
    _current.reserve(InitialPairs);
    _previous.reserve(InitialPairs);
}

void ContactTracker::Update(btDispatcher& dispatcher) {
    Collect(dispatcher);
    Group();
    Diff();
    // Swapping keeps the capacity of both lists; the stale one is cleared by the next Group.
    std::swap(_previous, _current);
}

void ContactTracker::Collect(btDispatcher& dispatcher) {
    _entries.clear();
    const int manifolds = dispatcher.getNumManifolds();
    for (int m = 0; m < manifolds; ++m) {
        const btPersistentManifold& manifold = *dispatcher.getManifoldByIndexInternal(m);
        for (int i = 0; i < manifold.getNumContacts(); ++i) {
            const btManifoldPoint& p = manifold.getContactPoint(i);
            if (p.getDistance() > 0.0f) continue;  // near, but not touching
            ColliderProxy* c0 = ColliderProxy::FromEngine(*manifold.getBody0(), p.m_index0);
            ColliderProxy* c1 = ColliderProxy::FromEngine(*manifold.getBody1(), p.m_index1);
            if (!c0 || !c1 || c0 == c1) continue;
            // The engine's normal points from body 1 towards body 0.
            Vec3 normal = FromBullet(p.m_normalWorldOnB);
            // The engine may list a pair either way round, so the lower id goes first to give the
            // pair the same key every step. The normal turns with the swap and so still points
            // towards the first collider.
            if (c1->Id() < c0->Id()) {
                std::swap(c0, c1);
                normal = -normal;
            }
            const Vec3 point =
                (FromBullet(p.getPositionWorldOnA()) + FromBullet(p.getPositionWorldOnB())) * 0.5f;
            // Ids 3 and 7 give (3 << 32) | 7, so keys sort by the lower id and then by the higher
            // one.
            const uint64_t key = (static_cast<uint64_t>(c0->Id()) << 32) | c1->Id();
            _entries.push_back({key, c0, c1, {point, normal, p.getDistance()}});
        }
    }
    // Group needs a pair's points side by side, even when they come from several manifolds, and
    // Diff needs the pairs in key order.
    std::sort(_entries.begin(), _entries.end(), [](const Entry& x, const Entry& y) { return x.key < y.key; });
}

// Folds runs of equal keys: entries keyed 5, 5, 9 become a pair with first 0 and count 2, and one
// with first 2 and count 1.
void ContactTracker::Group() {
    _current.clear();
    for (uint32_t i = 0; i < _entries.size(); ++i) {
        const Entry& e = _entries[i];
        if (!_current.empty() && _current.back().key == e.key) {
            ++_current.back().count;
            continue;
        }
        const bool trigger = e.a->IsTrigger() || e.b->IsTrigger();
        // Two solid colliders without a body between them push nothing and report nothing.
        if (!trigger && !e.a->Body() && !e.b->Body()) continue;
        _current.push_back({e.key, e.a, e.b, trigger, i, 1});
    }
}

// Walks two lists sorted by unique key. With 3, 5 before and 5, 8 now, it reports the end of 3,
// the persistence of 5 and the beginning of 8.
void ContactTracker::Diff() {
    size_t i = 0, j = 0;
    while (i < _previous.size() || j < _current.size()) {
        if (j == _current.size() || (i < _previous.size() && _previous[i].key < _current[j].key)) {
            Report(Phase::End, _previous[i++]);
        } else if (i == _previous.size() || _current[j].key < _previous[i].key) {
            Report(Phase::Begin, _current[j++]);
        } else {
            // A collider that turned into a trigger (or back) ends one kind of contact and starts the other.
            if (_previous[i].trigger == _current[j].trigger) {
                // The current record is passed because its first index fits this step's entries.
                Report(Phase::Persist, _current[j]);
            } else {
                Report(Phase::End, _previous[i]);
                Report(Phase::Begin, _current[j]);
            }
            ++i;
            ++j;
        }
    }
}

// A collider that left the world (destroyed or deactivated, even by an earlier report of this very
// step) reports nothing more, and nothing is reported about it.
void ContactTracker::Report(Phase phase, const Pair& pair) {
    if (!pair.a->InWorld() || !pair.b->InWorld()) return;
    Tell(*pair.a, *pair.b, phase, pair, false);
    // The first Tell runs game code that may remove either collider, which would leave the second
    // with a null owner.
    if (!pair.a->InWorld() || !pair.b->InWorld()) return;
    Tell(*pair.b, *pair.a, phase, pair, true);
}

// Most colliders (food, walls) sit on objects whose components hear no contacts.
bool ContactTracker::Hears(const SceneObject& object) {
    for (const auto& c : object.Components())
        if (RuntimeAccess::HearsContacts(*c)) return true;
    return false;
}

void ContactTracker::Tell(ColliderProxy& receiver, ColliderProxy& other, Phase phase, const Pair& pair,
                          bool flip) {
    SceneObject& object = receiver.Owner()->GetSceneObject();
    if (!Hears(object)) return;
    // One report object is refilled for each receiver, so its contents last only until the next
    // Tell.
    _report.thisCollider = receiver.Owner();
    _report.otherCollider = other.Owner();
    _report.other = &other.Owner()->GetSceneObject();
    _report.pointCount = 0;
    // An ended pair comes from the previous step and its first index no longer matches the
    // refilled entries, so it is reported without points.
    if (phase != Phase::End) {
        const uint32_t count = std::min<uint32_t>(pair.count, static_cast<uint32_t>(_report.points.size()));
        for (uint32_t k = 0; k < count; ++k) {
            ContactPoint p = _entries[pair.first + k].point;
            // Stored normals point towards the pair's first collider; flipping them for the second
            // makes each receiver see a normal pointing towards itself.
            if (flip) p.normal = -p.normal;
            _report.points[k] = p;
        }
        _report.pointCount = static_cast<int>(count);
    }
    // Indexed, not iterated: a handler may add components to its own object.
    const auto& components = object.Components();
    for (size_t k = 0; k < components.size(); ++k) {
        if (!receiver.InWorld() || !other.InWorld() || object.IsDestroyed()) return;
        Component& c = *components[k];
        if (RuntimeAccess::HearsContacts(c) && ObjectWorld::IsLive(c))
            Deliver(c, phase, pair.trigger, _report);
    }
}

void ContactTracker::Deliver(Component& c, Phase phase, bool trigger, const ContactReport& report) {
    if (trigger) {
        SceneObject& other = *report.other;
        switch (phase) {
            case Phase::Begin:
                return RuntimeAccess::OnTriggerEnter(c, other);
            case Phase::Persist:
                return RuntimeAccess::OnTriggerStay(c, other);
            case Phase::End:
                return RuntimeAccess::OnTriggerLeave(c, other);
        }
        return;
    }
    switch (phase) {
        case Phase::Begin:
            return RuntimeAccess::OnContactBegin(c, report);
        case Phase::Persist:
            return RuntimeAccess::OnContactPersist(c, report);
        case Phase::End:
            return RuntimeAccess::OnContactEnd(c, report);
    }
}
