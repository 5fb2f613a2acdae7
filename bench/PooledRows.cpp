/*
 * Stores rows and texts in two separate lists of blocks, each filled from front to back through a
 * next pointer and a count of free bytes. A text cell holds the address of its text, which stays
 * valid because blocks never move or shrink; only Free gives them back. The object owns its
 * blocks, and a move hands them over whole.
 */
#include "PooledRows.h"

#include <algorithm>
#include <utility>

// With 3 columns, 27 bytes of cells and kinds round up to 32.
TPooledRows::TPooledRows(std::size_t width)
    : FWidth(width)
    // The cells, then a byte of kind per cell, the next row's cells kept aligned; a row without columns still takes
    // room, so that it counts.
    , FRowBytes(std::max<std::size_t>(8, (width * 9 + 7) / 8 * 8))
{}

TPooledRows::~TPooledRows()
{
    Free();
}

// The members start empty by their initializers, so the Free inside the assignment finds nothing
// to release.
TPooledRows::TPooledRows(TPooledRows&& other) noexcept
{
    *this = std::move(other);
}

TPooledRows& TPooledRows::operator=(TPooledRows&& other) noexcept
{
    if (this != &other) {
        Free();
        FWidth = other.FWidth;
        FRowBytes = other.FRowBytes;
        // The source is left with no rows, blocks or free room, so its destructor frees nothing
        // and a new row there starts a new block.
        FCount = std::exchange(other.FCount, 0);
        FRowBlocks = std::move(other.FRowBlocks);
        other.FRowBlocks.clear();
        FRowNext = std::exchange(other.FRowNext, nullptr);
        FRowFree = std::exchange(other.FRowFree, 0);
        FTextBlocks = std::move(other.FTextBlocks);
        other.FTextBlocks.clear();
        FTextNext = std::exchange(other.FTextNext, nullptr);
        FTextFree = std::exchange(other.FTextFree, 0);
    }
    return *this;
}

void TPooledRows::Free()
{
    for (const TBlock& block : FRowBlocks) {
        FreeMapped(block.Data, block.Bytes);
    }
    for (const TBlock& block : FTextBlocks) {
        FreeMapped(block.Data, block.Bytes);
    }
    FRowBlocks.clear();
    FTextBlocks.clear();
    FCount = 0;
    FRowNext = FTextNext = nullptr;
    FRowFree = FTextFree = 0;
}

char* TPooledRows::NewBlock(std::vector<TBlock>& blocks, std::size_t bytes)
{
    // Sizes run 4096, 8192 and so on up to 1 MB; a text larger than that gets a block of its full
    // size, and the next one is back at 1 MB.
    const std::size_t size =
        std::max(bytes, blocks.empty() ? FirstBlockBytes : std::min(blocks.back().Bytes * 2, LargestBlockBytes));
    blocks.reserve(blocks.size() + 1); // so that the block, once allocated, is sure to be kept
    blocks.push_back({static_cast<char*>(AllocateMapped(size)), size});
    return blocks.back().Data;
}

void TPooledRows::NewRowBlock()
{
    FRowNext = NewBlock(FRowBlocks, FRowBytes);
    FRowFree = FRowBlocks.back().Bytes;
}

void TPooledRows::SetText(std::uint64_t* cells, std::size_t column, const char* text, std::size_t length)
{
    const auto stored = std::uint32_t(length);
    // Each text starts at a multiple of 4 bytes, its length first.
    const std::size_t bytes = (sizeof stored + length + 3) / 4 * 4;
    // The rest of the old block is left unused, as a text is never split.
    if (FTextFree < bytes) {
        FTextNext = NewBlock(FTextBlocks, bytes);
        FTextFree = FTextBlocks.back().Bytes;
    }
    char* at = FTextNext;
    FTextNext += bytes;
    FTextFree -= bytes;
    std::memcpy(at, &stored, sizeof stored);
    std::memcpy(at + sizeof stored, text, length);
    std::memcpy(cells + column, &at, sizeof at);
    Kinds(cells)[column] = pkText;
}

TPooledRows::TRowOrder TPooledRows::RowPointers() const
{
    TRowOrder rows;
    rows.reserve(FCount);
    ForEachRow([&rows](const std::uint64_t* cells) { rows.push_back(cells); });
    return rows;
}
