#include "reporting/FigureArena.h"

#include <algorithm>

#include "platform/base/MemoryPrefault.h"

namespace
{
    constexpr std::size_t BlockAlignment = alignof(std::max_align_t);
} // namespace

std::shared_ptr<std::byte[]> TFigureArena::Block(std::size_t bytes)
{
    bytes = (bytes + BlockAlignment - 1) / BlockAlignment * BlockAlignment;
    if (bytes > LargestSlabBytes / 8) {
        // Too large to share a slab without leaving much of it unused.
        return std::make_shared_for_overwrite<std::byte[]>(bytes);
    }
    if (!FSlab || FUsed + bytes > FSlabBytes) {
        FSlabBytes = std::clamp(FSlabBytes * 2, FirstSlabBytes, LargestSlabBytes);
        FSlab = std::make_shared_for_overwrite<std::byte[]>(FSlabBytes);
        PrefaultForWriting(FSlab.get(), FSlabBytes);
        FUsed = 0;
    }
    std::shared_ptr<std::byte[]> block(FSlab, FSlab.get() + FUsed);
    FUsed += bytes;
    return block;
}
