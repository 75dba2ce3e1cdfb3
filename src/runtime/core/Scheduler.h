#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/Component.h"
#include "platform/Object.h"

// The deferred calls and per-frame routines of components. A call runs once when due; a routine
// takes a step each frame until it says it is done. Both end with their owner.
class Scheduler {
public:
    // Frame times add up in float; a call due "after 0.7 s" must not slip a frame because the sum
    // of 35 frames of 0.02 lands a hair short of it.
    static constexpr double DueTolerance = 1e-6;

    void Schedule(Component& owner, std::function<void(Component&)> call, double due, const char* name);
    void CancelScheduled(const Component& owner);
    RoutineId StartRoutine(Component& owner, std::function<bool()> step);
    void StopRoutine(RoutineId id);
    void StopRoutines(const Component& owner);

    // Counts frames, so a routine started during a frame takes no second step in it.
    void BeginFrame() { ++_frame; }
    void RunDueCalls(double now);
    void RunRoutines();
    // Drops everything without running it (the world is going away).
    void Clear();

    // Room for a busy level's routines (each food gain shown runs a few), so that starting one
    // allocates nothing.
    Scheduler();

private:
    struct Scheduled {
        ObjectHandle owner;
        std::function<void(Component&)> call;  // given its owner
        double due;
        const char* name;
    };
    struct Routine {
        ObjectHandle owner;
        RoutineId id;
        std::function<bool()> step;
        uint64_t startFrame;  // its first step ran then
    };

    std::vector<Scheduled> _scheduled;
    std::vector<Routine> _routines;
    uint64_t _nextRoutine = 1;
    uint64_t _frame = 0;
};
