/*
 * Holds the one row being edited or inserted apart from the dataset's rows. Edit and Insert both
 * reset the values, the change marks and the insert position, so nothing of an earlier row
 * remains; one of them must run before Write.
 */
#include "data/DatasetEditBuffer.h"

#include <algorithm>

void TDatasetEditBuffer::Edit(std::vector<QVariant> row, int fieldCount)
{
    FInsertAt = -1;
    FValues = std::move(row);
    FChanged.assign(size_t(fieldCount), false);
}

void TDatasetEditBuffer::Insert(int insertAt, int width, int fieldCount)
{
    FInsertAt = insertAt;
    FValues.assign(size_t(width), QVariant());
    FChanged.assign(size_t(fieldCount), false);
}

void TDatasetEditBuffer::Clear()
{
    FValues.clear();
    FChanged.clear();
    FInsertAt = -1;
}

void TDatasetEditBuffer::Write(int field, const QVariant& value, bool isData)
{
    FValues[size_t(field)] = value;
    if (isData) {
        // Marked without comparing, so writing back the same value still makes Modified true.
        FChanged[size_t(field)] = true;
    }
}

bool TDatasetEditBuffer::Modified() const
{
    return std::find(FChanged.cbegin(), FChanged.cend(), true) != FChanged.cend();
}

const std::vector<bool>& TDatasetEditBuffer::Changed() const
{
    return FChanged;
}

std::vector<QVariant>& TDatasetEditBuffer::Values()
{
    return FValues;
}

const std::vector<QVariant>& TDatasetEditBuffer::Values() const
{
    return FValues;
}

int TDatasetEditBuffer::InsertAt() const
{
    return FInsertAt;
}
