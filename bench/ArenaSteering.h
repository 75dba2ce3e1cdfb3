#pragma once
// How the arena benchmarks move their characters: each chases its own point on a turning circle,
// so they cross, meet and push.
#include <cmath>
#include <vector>

#include "platform/Physics.h"

inline void SteerAroundTheArena(const std::vector<Rigidbody*>& bodies, int step) {
    for (size_t i = 0; i < bodies.size(); ++i) {
        const float angle = static_cast<float>(step) * 0.01f + static_cast<float>(i) * 2.4f;
        const Vec3 target{12 * std::cos(angle), 0, 12 * std::sin(angle * 1.3f)};
        Vec3 toTarget = target - bodies[i]->GetTransform().Position();
        toTarget.y = 0;
        bodies[i]->AddForce(toTarget.Normalized() * 20);
    }
}
