// Counts heap allocations in the benchmark executable, so a benchmark can report how many its
// measured loop made (state.counters["allocs/iter"]). The counting operator new is defined once, in
// AllocationCounter.cpp; it only adds an atomic increment to each allocation.
#pragma once

#include <cstdint>

namespace Larkspur::Bench {

std::uint64_t AllocationCount();

} // namespace Larkspur::Bench
