#pragma once
// Counts heap allocations made through operator new, in a test program that links
// AllocationCounter.cpp (it replaces the global operator new and delete).

#include <cstddef>

namespace velmtest {

/** Allocations made by this process so far, on any thread. */
std::size_t AllocationCount();

} // namespace velmtest
