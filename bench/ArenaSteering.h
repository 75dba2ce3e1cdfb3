#pragma once
// How the arena benchmarks move their characters: each chases its own point on a turning circle,
// so they cross, meet and push.
#include <cmath>
#include <cstddef>
#include <vector>

#include "platform/Physics.h"

// The push on character `i` at `position` in step `step`.
inline Vec3 ArenaSteeringForce(size_t i, Vec3 position, int step) {
    const float angle = static_cast<float>(step) * 0.01f + static_cast<float>(i) * 2.4f;
    const Vec3 target{12 * std::cos(angle), 0, 12 * std::sin(angle * 1.3f)};
    Vec3 toTarget = target - position;
    toTarget.y = 0;
    return toTarget.Normalized() * 20;
}

inline void SteerAroundTheArena(const std::vector<Rigidbody*>& bodies, int step) {
    for (size_t i = 0; i < bodies.size(); ++i)
        bodies[i]->AddForce(ArenaSteeringForce(i, bodies[i]->GetTransform().Position(), step));
}
