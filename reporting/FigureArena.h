#pragma once

#include <cstddef>
#include <memory>

// Memory for the figures of a score run's examiner entries: blocks cut one after another from large slabs whose pages
// are mapped in one step, so that a run over thousands of candidates neither calls the allocator for every entry nor
// takes a page fault for every few entries it fills. A block shares the ownership of its slab, so that an entry's
// figures live as long as the entry, wherever it goes; a slab goes once none of its blocks is left.
class TFigureArena final
{
public:
    // A block of that many bytes, aligned for the figures (floats and 32-bit words), its contents undefined.
    std::shared_ptr<std::byte[]> Block(std::size_t bytes);

private:
    // The first slab is small for a small examination; each next one twice the last, up to the largest.
    static constexpr std::size_t FirstSlabBytes = 64 * 1024;
    static constexpr std::size_t LargestSlabBytes = 4 * 1024 * 1024;

    std::shared_ptr<std::byte[]> FSlab;
    std::size_t FSlabBytes = 0;
    std::size_t FUsed = 0;
};

// A base for the score run's records that a run makes thousands of for its candidates (station copies, examiner
// entries, grade lines): `new (arena) T(...)` places one in a block of the arena, whose pages are mapped already,
// instead of in heap memory touched for the first time; plain `new T(...)` takes the heap as before. Either is freed
// by plain delete, so that the records stay owned by unique_ptr as any other. Each record is preceded by the share of
// its slab, so that a slab goes once its last record and block are gone, on whichever thread.
class TArenaPlaced
{
public:
    static void* operator new(std::size_t bytes);
    static void* operator new(std::size_t bytes, TFigureArena& arena);
    static void operator delete(void* record) noexcept;
    // Called only when a constructor throws after new (arena).
    static void operator delete(void* record, TFigureArena& arena) noexcept;

protected:
    TArenaPlaced() = default;
    ~TArenaPlaced() = default;
};
