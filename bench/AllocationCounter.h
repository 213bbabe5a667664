#pragma once
#include <cstddef>

// Counts heap allocations made by the benchmark program, so a benchmark can
// show that a warm frame allocates nothing.
namespace bench {
// Every thread's allocations.
std::size_t AllocationCount();
// The calling thread's own: a frame's, without what a writer thread does beside it.
std::size_t ThreadAllocationCount();
// While on, and when ZA_ALLOCATION_STACKS names a file, the call stack of each
// allocation the calling thread makes is kept; at exit the stacks go to that
// file, the most frequent first, as "module 0xoffset" lines for addr2line.
void RecordAllocationStacks(bool on);
}  // namespace bench
