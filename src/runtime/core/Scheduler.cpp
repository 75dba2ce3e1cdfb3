#include "runtime/core/Scheduler.h"

#include <algorithm>

#include "runtime/core/ObjectWorld.h"

namespace {
constexpr size_t RoutinesRoom = 256;
}  // namespace

Scheduler::Scheduler() {
    _routines.reserve(RoutinesRoom);
}

void Scheduler::Schedule(Component& owner, std::function<void(Component&)> call, double due,
                         const char* name) {
    _scheduled.push_back({owner.Handle(), std::move(call), due, name});
}

void Scheduler::CancelScheduled(const Component& owner) {
    for (Scheduled& s : _scheduled)
        if (s.owner == owner.Handle()) s.owner = {};
}

void Scheduler::RunDueCalls(double now) {
    // Calls scheduled while running wait for a later frame even when already due.
    const size_t count = _scheduled.size();
    bool ranAny = false;
    for (size_t i = 0; i < count; ++i) {
        if (_scheduled[i].owner.IsNull() || _scheduled[i].due > now + DueTolerance) continue;
        auto* owner = static_cast<Component*>(Object::Resolve(_scheduled[i].owner));
        std::function<void(Component&)> call = std::move(_scheduled[i].call);
        _scheduled[i].owner = {};
        ranAny = true;
        if (owner && !owner->IsDestroyed()) call(*owner);
    }
    if (ranAny || !_scheduled.empty())
        std::erase_if(_scheduled,
                      [](const Scheduled& s) { return s.owner.IsNull() || !Object::Resolve(s.owner); });
}

RoutineId Scheduler::StartRoutine(Component& owner, std::function<bool()> step) {
    const RoutineId id{_nextRoutine++};
    if (!step()) return id;  // finished in its first step
    _routines.push_back({owner.Handle(), id, std::move(step), _frame});
    return id;
}

void Scheduler::StopRoutine(RoutineId id) {
    for (Routine& r : _routines)
        if (r.id == id) r.owner = {};
}

void Scheduler::StopRoutines(const Component& owner) {
    for (Routine& r : _routines)
        if (r.owner == owner.Handle()) r.owner = {};
}

void Scheduler::RunRoutines() {
    // Routines started during this pass took their first step already and wait for the next frame.
    const size_t count = _routines.size();
    for (size_t i = 0; i < count; ++i) {
        if (_routines[i].owner.IsNull() || _routines[i].startFrame == _frame) continue;
        auto* owner = static_cast<Component*>(Object::Resolve(_routines[i].owner));
        if (!owner || !ObjectWorld::IsLive(*owner)) {
            _routines[i].owner = {};
            continue;
        }
        // The step may start routines and so grow the list under it: it runs from a local and goes
        // back to its slot (indices stay valid, since the list is only appended to during the pass).
        std::function<bool()> step = std::move(_routines[i].step);
        const bool goesOn = step();
        _routines[i].step = std::move(step);
        if (!goesOn) _routines[i].owner = {};
    }
    std::erase_if(_routines, [](const Routine& r) { return r.owner.IsNull(); });
}

void Scheduler::Clear() {
    _scheduled.clear();
    _routines.clear();
}
