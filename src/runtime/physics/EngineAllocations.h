#pragma once
#include <cstdint>

// Bullet allocates through its own hook (plain malloc), which a counting operator new never sees;
// the physics world routes that hook through a pool of small blocks (the broadphase's nodes and
// proxies) and counts what still comes from the heap, so that tests and benchmarks can show that
// a running level allocates nothing inside the engine either.
namespace EngineAllocations {
void Install();
uint64_t Count();
}  // namespace EngineAllocations
