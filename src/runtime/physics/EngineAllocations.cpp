#include "runtime/physics/EngineAllocations.h"

#include <LinearMath/btAlignedAllocator.h>

#include <atomic>
#include <cstddef>
#include <cstdlib>

namespace {
std::atomic<uint64_t> g_count{0};

// Bullet's broadphase takes a block from the heap for each tree node it inserts (it keeps one
// spare) and for each proxy: every object added, moved out of its box or settling costs one or
// two, frame after frame. Blocks that small come from this pool instead, made before play and
// handed back on free, so a running level's physics allocates nothing. The engine runs on one
// thread. Bigger blocks, and small ones once the pool is spent, come from the heap (and count).
constexpr size_t PoolBlockSize = 128;  // a tree node and a proxy, with Bullet's alignment padding
constexpr size_t PoolBlocks = 8192;    // far above the nodes and proxies of a level's objects
alignas(std::max_align_t) unsigned char g_pool[PoolBlockSize * PoolBlocks];
unsigned char* g_untouched = g_pool;  // blocks past this one were never handed out
void* g_freeBlocks = nullptr;         // handed back, each holding the next one's address

bool InPool(const void* block) {
    const auto* b = static_cast<const unsigned char*>(block);
    return b >= g_pool && b < g_pool + sizeof(g_pool);
}

void* CountedAlloc(size_t size) {
    if (size <= PoolBlockSize) {
        if (void* block = g_freeBlocks) {
            g_freeBlocks = *static_cast<void**>(block);
            return block;
        }
        if (g_untouched != g_pool + sizeof(g_pool)) {
            void* block = g_untouched;
            g_untouched += PoolBlockSize;
            return block;
        }
    }
    g_count.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size);
}

// Bullet's default hook frees with free(), so blocks from before the switch free the same way.
void PooledFree(void* block) {
    if (!InPool(block)) {
        std::free(block);
        return;
    }
    *static_cast<void**>(block) = g_freeBlocks;
    g_freeBlocks = block;
}
}  // namespace

void EngineAllocations::Install() {
    btAlignedAllocSetCustom(&CountedAlloc, &PooledFree);
}

uint64_t EngineAllocations::Count() {
    return g_count.load(std::memory_order_relaxed);
}
