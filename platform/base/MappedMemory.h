#pragma once

#include <cstddef>
#include <new>

// Memory for large stores that are filled, dropped and filled again (a dataset's rows read again while the rows they
// replace are still held): a store of MappedMemoryBytes or more gets a mapping of its own, which goes back to the
// system the moment it is freed. From malloc it need not: once the allocator has unmapped one block of a size, it
// raises its mapping threshold above it and serves the next from its heap, where freed room stays resident, and a
// store filled while the one it replaces is held finds that room in pieces too small for it and grows the heap again.
// Smaller stores come from the heap, as usual. A mapped store's pages are mapped at once, ready to be filled.
inline constexpr std::size_t MappedMemoryBytes = std::size_t(256) << 10;

// Room for `bytes`, raising std::bad_alloc when there is none.
void* AllocateMapped(std::size_t bytes);
// Frees room from AllocateMapped, given the same `bytes`.
void FreeMapped(void* memory, std::size_t bytes) noexcept;

// An allocator for standard containers whose large arrays are mapped as above.
template <typename T> struct TMappedAllocator
{
    using value_type = T;

    TMappedAllocator() = default;

    template <typename U> constexpr TMappedAllocator(const TMappedAllocator<U>&) noexcept {}

    T* allocate(std::size_t count)
    {
        if (count > std::size_t(-1) / sizeof(T)) {
            throw std::bad_array_new_length();
        }
        return static_cast<T*>(AllocateMapped(count * sizeof(T)));
    }

    void deallocate(T* memory, std::size_t count) noexcept
    {
        FreeMapped(memory, count * sizeof(T));
    }

    template <typename U> constexpr bool operator==(const TMappedAllocator<U>&) const noexcept
    {
        return true;
    }
};
