#include "data/DatasetRows.h"

#include <cstdlib>
#include <memory>
#include <new>

#include <sys/mman.h>

namespace
{
    constexpr std::size_t LargeBlockBytes = std::size_t(2) << 20;
    constexpr std::size_t FirstBlockRows = 16;

    // Room for at least `values` values; large blocks are whole huge pages, and said to be.
    QVariant* AllocateValues(std::size_t values, std::size_t& capacity)
    {
        std::size_t bytes = values * sizeof(QVariant);
        void* memory = nullptr;
        if (bytes >= LargeBlockBytes) {
            bytes = (bytes + LargeBlockBytes - 1) / LargeBlockBytes * LargeBlockBytes;
            memory = std::aligned_alloc(LargeBlockBytes, bytes);
#ifdef MADV_HUGEPAGE
            if (memory != nullptr) {
                madvise(memory, bytes, MADV_HUGEPAGE);
            }
#endif
        } else {
            memory = std::malloc(bytes);
        }
        if (memory == nullptr) {
            throw std::bad_alloc();
        }
        capacity = bytes / sizeof(QVariant);
        return static_cast<QVariant*>(memory);
    }
} // namespace

TDatasetRows::~TDatasetRows()
{
    FreeBlocks();
}

void TDatasetRows::Reset(int width)
{
    Clear();
    FWidth = std::max(width, 0);
}

void TDatasetRows::Clear()
{
    FRows.clear();
    FreeBlocks();
}

void TDatasetRows::FreeBlocks()
{
    for (TBlock& block : FBlocks) {
        std::destroy_n(block.Data, block.Used);
        std::free(block.Data);
    }
    FBlocks.clear();
}

int TDatasetRows::Count() const
{
    return int(FRows.size());
}

bool TDatasetRows::Empty() const
{
    return FRows.empty();
}

int TDatasetRows::Width() const
{
    return FWidth;
}

QVariant* TDatasetRows::Values(int row)
{
    return FRows[std::size_t(row)].Values;
}

const QVariant* TDatasetRows::Values(int row) const
{
    return FRows[std::size_t(row)].Values;
}

quint64 TDatasetRows::Serial(int row) const
{
    return FRows[std::size_t(row)].Serial;
}

TDatasetRows::TBlock& TDatasetRows::BlockWithRoom()
{
    const std::size_t width = std::size_t(FWidth);
    if (FBlocks.empty() || FBlocks.back().Used + width > FBlocks.back().Capacity) {
        // Each block holds about as many rows as all before it, up to the large block size.
        const std::size_t largest =
            std::max<std::size_t>(1, LargeBlockBytes / std::max<std::size_t>(1, width * sizeof(QVariant)));
        const std::size_t rows = std::min(std::max(FirstBlockRows, FRows.size()), largest);
        FBlocks.reserve(FBlocks.size() + 1); // so that the block, once allocated, is sure to be kept
        TBlock block;
        block.Data = AllocateValues(std::max<std::size_t>(1, rows * width), block.Capacity);
        FBlocks.push_back(block);
    }
    return FBlocks.back();
}

void TDatasetRows::Insert(int row, const QVariant* values, quint64 serial)
{
    Append(serial, [values](int column) { return values[column]; });
    // The new row came last; it moves to its place.
    const std::size_t at = std::size_t(std::clamp(row, 0, Count() - 1));
    std::rotate(FRows.begin() + std::ptrdiff_t(at), FRows.end() - 1, FRows.end());
}

void TDatasetRows::Remove(int row)
{
    // The values stay in their block until the rows go, but let go of what they hold at once.
    QVariant* values = FRows[std::size_t(row)].Values;
    std::fill_n(values, FWidth, QVariant());
    FRows.erase(FRows.begin() + row);
}
