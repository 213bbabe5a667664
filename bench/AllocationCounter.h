#pragma once
#include <cstddef>

// Counts heap allocations made by the whole benchmark program, so a benchmark
// can show that a warm frame allocates nothing.
namespace bench {
std::size_t AllocationCount();
}
