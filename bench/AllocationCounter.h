#pragma once
#include <cstddef>

// Counts heap allocations made by the benchmark program, so a benchmark can
// show that a warm frame allocates nothing.
namespace bench {
// Every thread's allocations.
std::size_t AllocationCount();
// The calling thread's own: a frame's, without what a writer thread does beside it.
std::size_t ThreadAllocationCount();
}  // namespace bench
