#pragma once

// The one global random generator. The game never seeds it; the runtime may, for a reproducible run.

namespace Random {
// Uniform in [a, b], both ends included.
float Range(float a, float b);

// Uniform in [a, b). Draws even when only one value is possible (b - a == 1), so the sequence after
// it does not depend on the range; an empty range (b <= a) gives a and still counts as a draw.
int Range(int a, int b);
}  // namespace Random
