#pragma once

#include <cstdint>

// The number of heap allocations (malloc, calloc, realloc) the benchmark program has made so far, counted by the
// allocation functions that AllocationCount.cpp puts before the C library's in a program that links it.
std::uint64_t AllocationCount();
