#include "runtime/physics/EngineAllocations.h"

#include <LinearMath/btAlignedAllocator.h>

#include <atomic>
#include <cstdlib>

namespace {
std::atomic<uint64_t> g_count{0};

void* CountedAlloc(size_t size) {
    g_count.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size);
}

// Bullet's default hook frees with free(), so blocks from before the switch free the same way.
void PlainFree(void* block) {
    std::free(block);
}
}  // namespace

void EngineAllocations::Install() {
    btAlignedAllocSetCustom(&CountedAlloc, &PlainFree);
}

uint64_t EngineAllocations::Count() {
    return g_count.load(std::memory_order_relaxed);
}
