#pragma once

#include <algorithm>
#include <cstddef>
#include <new>
#include <vector>

#include <QVariant>
#include <QtGlobal>

// The rows a dataset holds in memory. The values of all rows live side by side in a few large blocks, a row's
// values next to each other; the order of the rows is a list of references apart from them, so that sorting,
// inserting and deleting move references, never values. Closing frees the blocks in one step.
//
// A fetch of many rows spends more on the first touch of fresh memory than on anything else: blocks grow from a
// few rows to 2 MB, and blocks of that size are backed by huge pages where the system offers them.
class TDatasetRows final
{
public:
    TDatasetRows() = default;
    ~TDatasetRows();
    TDatasetRows(const TDatasetRows&) = delete;
    TDatasetRows& operator=(const TDatasetRows&) = delete;

    // Drops every row; the rows added afterwards have this many values.
    void Reset(int width);
    void Clear();

    int Count() const;
    bool Empty() const;
    int Width() const;

    // The values of the row at a position (from 0), Width() of them.
    QVariant* Values(int row);
    const QVariant* Values(int row) const;
    quint64 Serial(int row) const;

    // A new last row whose values valueOf(column) gives, column by column from 0, each built in its place.
    template <typename TValueOf> void Append(quint64 serial, TValueOf valueOf);
    // A row with a copy of the values given (Width() of them) at a position, the rows from there moving down.
    void Insert(int row, const QVariant* values, quint64 serial);
    void Remove(int row);

    // Orders the rows, keeping the order of equal ones; less(a, b) compares two rows' values.
    template <typename TLess> void StableSort(TLess less);

private:
    struct TRowRef
    {
        QVariant* Values = nullptr;
        quint64 Serial = 0;
    };

    struct TBlock
    {
        QVariant* Data = nullptr;
        std::size_t Capacity = 0; // values
        std::size_t Used = 0;     // values constructed
    };

    // The block with room for one more row (a new one when the last is full).
    TBlock& BlockWithRoom();
    void FreeBlocks();

    int FWidth = 0;
    std::vector<TBlock> FBlocks;
    std::vector<TRowRef> FRows;
};

template <typename TValueOf> void TDatasetRows::Append(quint64 serial, TValueOf valueOf)
{
    TBlock& block = BlockWithRoom();
    QVariant* values = block.Data + block.Used;
    for (int column = 0; column < FWidth; ++column) {
        new (values + column) QVariant(valueOf(column));
        ++block.Used;
    }
    FRows.push_back({values, serial});
}

template <typename TLess> void TDatasetRows::StableSort(TLess less)
{
    std::stable_sort(FRows.begin(), FRows.end(), [&](const TRowRef& a, const TRowRef& b) {
        return less(static_cast<const QVariant*>(a.Values), static_cast<const QVariant*>(b.Values));
    });
}
