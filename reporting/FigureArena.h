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
