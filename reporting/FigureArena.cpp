#include "reporting/FigureArena.h"

#include <algorithm>
#include <new>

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
        // Ordinary pages, mapped in one step: a huge page is taken from a free 2 MB block, which a virtual machine
        // may have handed back to its host, and filling one then cost several times what the same room in small
        // pages did (a tenth of a score run over a thousand candidates).
        FSlab = std::make_shared_for_overwrite<std::byte[]>(FSlabBytes);
        PrefaultForWriting(FSlab.get(), FSlabBytes);
        FUsed = 0;
    }
    std::shared_ptr<std::byte[]> block(FSlab, FSlab.get() + FUsed);
    FUsed += bytes;
    return block;
}

namespace
{
    // What precedes every record: the share of its slab, empty for a record on the heap. A whole alignment unit, so
    // that the record after it keeps the block's alignment.
    struct alignas(alignof(std::max_align_t)) TPlacedHeader
    {
        std::shared_ptr<std::byte[]> Slab;
    };

    void* PlaceHeader(std::byte* memory, std::shared_ptr<std::byte[]> slab)
    {
        new (memory) TPlacedHeader {std::move(slab)};
        return memory + sizeof(TPlacedHeader);
    }
} // namespace

void* TArenaPlaced::operator new(std::size_t bytes)
{
    return PlaceHeader(static_cast<std::byte*>(::operator new(sizeof(TPlacedHeader) + bytes)), nullptr);
}

void* TArenaPlaced::operator new(std::size_t bytes, TFigureArena& arena)
{
    std::shared_ptr<std::byte[]> block = arena.Block(sizeof(TPlacedHeader) + bytes);
    std::byte* memory = block.get();
    return PlaceHeader(memory, std::move(block));
}

void TArenaPlaced::operator delete(void* record) noexcept
{
    if (record == nullptr) {
        return;
    }
    auto* header =
        std::launder(reinterpret_cast<TPlacedHeader*>(static_cast<std::byte*>(record) - sizeof(TPlacedHeader)));
    // Taken out first: the header lives in the slab that it may be the last to hold.
    std::shared_ptr<std::byte[]> slab = std::move(header->Slab);
    header->~TPlacedHeader();
    if (!slab) {
        ::operator delete(static_cast<void*>(header));
    }
}

void TArenaPlaced::operator delete(void* record, TFigureArena& /*arena*/) noexcept
{
    TArenaPlaced::operator delete(record);
}
