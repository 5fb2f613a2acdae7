#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "platform/base/MappedMemory.h"

// Rows as a plain program keeps a long result it reads: each value one 8-byte cell and a one-byte kind, a row's cells
// then its kinds side by side in blocks, and each text's bytes after their length in blocks of their own. The blocks
// start small and double up to 1 MB, so that a few rows take little and many rows few blocks. Nothing is allocated
// per value or per row, nothing is copied as the rows grow, and the rows go in a few frees. A large block is a mapping
// of its own with its pages mapped in one call as it is made (MappedMemory.h), as the program's rows are: a block made
// is filled at once, and a fault for every page as it is first written costs more than the rows' reading.
class TPooledRows final
{
public:
    enum TKind : std::uint8_t
    {
        pkNull,
        pkInteger,
        pkFloat,
        pkText
    };

    explicit TPooledRows(std::size_t width = 0);
    ~TPooledRows();
    TPooledRows(TPooledRows&& other) noexcept;
    TPooledRows& operator=(TPooledRows&& other) noexcept;
    TPooledRows(const TPooledRows&) = delete;
    TPooledRows& operator=(const TPooledRows&) = delete;

    std::size_t Width() const
    {
        return FWidth;
    }

    std::size_t Count() const
    {
        return FCount;
    }

    // The cells of a new last row, every column of which is then set once.
    std::uint64_t* NewRow()
    {
        if (FRowFree < FRowBytes) {
            NewRowBlock();
        }
        auto* cells = reinterpret_cast<std::uint64_t*>(FRowNext);
        FRowNext += FRowBytes;
        FRowFree -= FRowBytes;
        ++FCount;
        return cells;
    }

    void SetNull(std::uint64_t* cells, std::size_t column)
    {
        Kinds(cells)[column] = pkNull;
    }

    void SetInteger(std::uint64_t* cells, std::size_t column, std::int64_t value)
    {
        std::memcpy(cells + column, &value, sizeof value);
        Kinds(cells)[column] = pkInteger;
    }

    void SetFloat(std::uint64_t* cells, std::size_t column, double value)
    {
        std::memcpy(cells + column, &value, sizeof value);
        Kinds(cells)[column] = pkFloat;
    }

    void SetText(std::uint64_t* cells, std::size_t column, const char* text, std::size_t length);

    TKind Kind(const std::uint64_t* cells, std::size_t column) const
    {
        return TKind(Kinds(cells)[column]);
    }

    std::int64_t Integer(const std::uint64_t* cells, std::size_t column) const
    {
        std::int64_t value = 0;
        std::memcpy(&value, cells + column, sizeof value);
        return value;
    }

    double Float(const std::uint64_t* cells, std::size_t column) const
    {
        double value = 0;
        std::memcpy(&value, cells + column, sizeof value);
        return value;
    }

    std::string_view Text(const std::uint64_t* cells, std::size_t column) const
    {
        const char* stored = nullptr;
        std::memcpy(&stored, cells + column, sizeof stored);
        std::uint32_t length = 0;
        std::memcpy(&length, stored, sizeof length);
        return {stored + sizeof length, length};
    }

    // The rows in an order, as pointers to their cells; once large, a mapping of its own as the program's order of
    // rows is.
    using TRowOrder = std::vector<const std::uint64_t*, TMappedAllocator<const std::uint64_t*>>;

    // Every row's cells in the order they were added, for a program that orders the rows by moving pointers.
    TRowOrder RowPointers() const;

    template <typename TVisit> void ForEachRow(TVisit visit) const
    {
        std::size_t left = FCount;
        for (const TBlock& block : FRowBlocks) {
            for (std::size_t at = 0; left > 0 && at + FRowBytes <= block.Bytes; at += FRowBytes, --left) {
                visit(reinterpret_cast<const std::uint64_t*>(block.Data + at));
            }
        }
    }

private:
    struct TBlock
    {
        char* Data = nullptr;
        std::size_t Bytes = 0;
    };

    static constexpr std::size_t FirstBlockBytes = 4096;
    static constexpr std::size_t LargestBlockBytes = std::size_t(1) << 20;

    std::uint8_t* Kinds(std::uint64_t* cells) const
    {
        return reinterpret_cast<std::uint8_t*>(cells + FWidth);
    }

    const std::uint8_t* Kinds(const std::uint64_t* cells) const
    {
        return reinterpret_cast<const std::uint8_t*>(cells + FWidth);
    }

    // A block of at least `bytes` after the last of a list, twice as large as that one up to the largest.
    static char* NewBlock(std::vector<TBlock>& blocks, std::size_t bytes);
    void NewRowBlock();
    void Free();

    std::size_t FWidth = 0;
    std::size_t FRowBytes = 0;
    std::size_t FCount = 0;
    std::vector<TBlock> FRowBlocks;
    char* FRowNext = nullptr;
    std::size_t FRowFree = 0;
    std::vector<TBlock> FTextBlocks;
    char* FTextNext = nullptr;
    std::size_t FTextFree = 0;
};
