#pragma once
#include <cstdint>

// Game time, advanced by the host's frame loop.
namespace Time {
// Length of the current frame, seconds.
float DeltaTime();
// Length of one physics step, seconds (0.02 by default).
float FixedDeltaTime();
// Game time since the host started, seconds.
double TimeSinceStart();
uint64_t FrameCount();
}  // namespace Time
