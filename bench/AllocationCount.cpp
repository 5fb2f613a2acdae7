/*
 * Stands in for malloc, calloc and realloc across the program: each call adds one to a shared
 * atomic counter, then goes on to glibc's own function, so the difference between two
 * AllocationCount readings is the number of requests between them.
 */
#include "AllocationCount.h"

#include <atomic>
#include <cstddef>

namespace
{
    // Constant-initialized, so requests made while static objects are constructed count too.
    std::atomic<std::uint64_t> Allocations {0};
} // namespace

// The C library's own allocation functions, which the counting ones below hand each request to.
extern "C" void* __libc_malloc(std::size_t size);
extern "C" void* __libc_calloc(std::size_t count, std::size_t size);
extern "C" void* __libc_realloc(void* pointer, std::size_t size);

extern "C" void* malloc(std::size_t size) noexcept
{
    Allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(size);
}

extern "C" void* calloc(std::size_t count, std::size_t size) noexcept
{
    Allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_calloc(count, size);
}

extern "C" void* realloc(void* pointer, std::size_t size) noexcept
{
    Allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_realloc(pointer, size);
}

std::uint64_t AllocationCount()
{
    return Allocations.load(std::memory_order_relaxed);
}
