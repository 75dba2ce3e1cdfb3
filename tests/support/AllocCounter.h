#pragma once
#include <cstdint>

// Counts heap allocations made through the global operator new of this process, so tests and
// benchmarks can show that a hot path allocates nothing.
namespace AllocCounter {
uint64_t Count();
}

// Allocations made while it lives.
class AllocScope {
public:
    AllocScope() : _start(AllocCounter::Count()) {}
    uint64_t Allocations() const { return AllocCounter::Count() - _start; }

private:
    uint64_t _start;
};
