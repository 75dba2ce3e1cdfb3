#pragma once
#include <cstdint>

// Bullet allocates through its own hook (plain malloc), which a counting operator new never sees;
// the physics world routes that hook through this count so that tests and benchmarks can show a
// steady step allocates nothing inside the engine either.
namespace EngineAllocations {
void Install();
uint64_t Count();
}  // namespace EngineAllocations
