#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include <QMetaType>
#include <QStringView>
#include <QVariant>
#include <QtGlobal>

#include "platform/base/MappedMemory.h"

class QCollator;

// The rows a dataset holds in memory, typed: each value takes one 8-byte cell and a one-byte tag that says what the
// cell holds. Numbers, Booleans, dates and times sit in their cell; texts and bytes sit apart in a pool the cell
// points into; a NULL keeps its type in the cell; any other value (a date-time) is kept whole in a list apart that
// the cell numbers. A value is made again, as the statement gave it, only when it is read.
//
// A row's cells, then its tags, lie side by side in a few large blocks; the order of the rows is a list of
// references apart from them, so that sorting, inserting and deleting move references, never values. Values
// replaced or deleted keep their room in the pool until the rows go; closing frees everything in a few steps.
// Blocks grow from a few rows to 2 MB, and blocks of that size are backed by huge pages where the system offers them:
// a fetch of many rows spends more on the first touch of fresh memory than on anything else. The blocks and the order
// of the rows, once large, are mappings of their own (MappedMemory.h), so that rows dropped give their memory back at
// once: a read again holds two sets of rows while it runs, and only while it runs.
class TDatasetRows final
{
public:
    // A row where the order of the rows holds it.
    struct TRowRef
    {
        std::uint64_t* Cells = nullptr;
        quint64 Serial = 0;
    };

    TDatasetRows() = default;
    ~TDatasetRows();
    TDatasetRows(const TDatasetRows&) = delete;
    TDatasetRows& operator=(const TDatasetRows&) = delete;

    // Drops every row; the rows added afterwards have this many values.
    void Reset(int width);
    void Clear();
    // Trades rows with another set, in a few steps: rows read into a set of their own take the place of those shown
    // only once the read is whole.
    void Swap(TDatasetRows& other) noexcept;

    int Count() const;
    bool Empty() const;
    int Width() const;
    quint64 Serial(int row) const;

    // The value of the row at a position (from 0) in a column (from 0), as it was stored.
    QVariant Value(int row, int column) const;
    // The Width() values of a row.
    std::vector<QVariant> Values(int row) const;
    // Stores Width() values over those of a row.
    void Assign(int row, const QVariant* values);

    // A new last row whose values valueOf(column) gives, column by column from 0.
    template <typename TValueOf> void Append(quint64 serial, TValueOf valueOf);
    // A new last row filled value by value, for values read straight from a statement without a QVariant each:
    // StartRow gives the row's cells, every column of which is then set once by one of the Set functions, and
    // EndRow adds the row. A row started and never ended takes no place among the rows.
    std::uint64_t* StartRow();
    void SetInvalid(std::uint64_t* cells, int column);
    void SetNull(std::uint64_t* cells, int column, QMetaType::Type type);
    void SetInt(std::uint64_t* cells, int column, int value);
    void SetLongLong(std::uint64_t* cells, int column, qint64 value);
    void SetULongLong(std::uint64_t* cells, int column, quint64 value);
    void SetDouble(std::uint64_t* cells, int column, double value);
    // A text given as UTF-16, or as bytes below 0x80 each (ASCII), the same text as a QString.
    void SetText(std::uint64_t* cells, int column, QStringView text);
    void SetAsciiText(std::uint64_t* cells, int column, const char* ascii, std::size_t length);
    // Bytes; no bytes at all (nullptr) are a null QByteArray.
    void SetBytes(std::uint64_t* cells, int column, const char* bytes, std::size_t length);
    void EndRow(std::uint64_t* cells, quint64 serial);

    // A row with the values given (Width() of them) at a position, the rows from there moving down.
    void Insert(int row, const QVariant* values, quint64 serial);
    void Remove(int row);

    // Orders the rows, keeping the order of equal ones; less(a, b) compares two rows (Compare below).
    template <typename TLess> void StableSort(TLess less);
    // Two rows' values in a column compared as CompareDatasetValues compares them, without making them where both
    // are numbers or texts.
    int Compare(const TRowRef& a, const TRowRef& b, int column, const QCollator& collator) const;
    // Whether a row's value in a column matches a key as DatasetValueMatches has it, without making a text.
    bool Matches(int row, int column, const QVariant& key, Qt::CaseSensitivity cs, bool partial) const;

private:
    struct TBlock
    {
        char* Data = nullptr;
        std::size_t Capacity = 0; // bytes
        std::size_t Used = 0;
    };

    // Where the tags of a row's cells start.
    const std::uint8_t* Tags(const std::uint64_t* cells) const;
    std::uint8_t* Tags(std::uint64_t* cells);
    std::size_t RowBytes() const;
    // The cells of a new row, their tags unset.
    std::uint64_t* NewRow();
    // Room for `bytes` at the end of a list of blocks (a new block when the last is full); keep `bytes` a multiple
    // of 4 to keep texts aligned.
    static char* Room(std::vector<TBlock>& blocks, std::size_t bytes);
    void Store(std::uint64_t* cells, int column, const QVariant& value);
    // Room in the pool for a text or bytes of `length` units of `unitBytes`, its length written; the cell's value.
    char* PoolRoom(std::size_t length, std::size_t unitBytes, std::uint64_t& cell);
    // Lets go of what a cell holds outside the blocks before it is overwritten.
    void Release(std::uint64_t* cells, int column);
    QVariant Make(const std::uint64_t* cells, int column) const;
    void FreeBlocks();

    int FWidth = 0;
    std::vector<TBlock> FRowBlocks;
    std::vector<TBlock> FPoolBlocks;
    std::vector<QVariant, TMappedAllocator<QVariant>> FBoxed;
    std::vector<TRowRef, TMappedAllocator<TRowRef>> FRows;
};

template <typename TValueOf> void TDatasetRows::Append(quint64 serial, TValueOf valueOf)
{
    std::uint64_t* cells = NewRow();
    for (int column = 0; column < FWidth; ++column) {
        Store(cells, column, valueOf(column));
    }
    FRows.push_back({cells, serial});
}

template <typename TLess> void TDatasetRows::StableSort(TLess less)
{
    std::stable_sort(FRows.begin(), FRows.end(), less);
}
