#pragma once

#include <vector>

#include <QVariant>

// The row a dataset is editing or inserting: its own copy of the row's values (data fields, calculated fields,
// then the hidden identity, as a row holds them) and which data fields were written since. A new row also knows
// the position it is inserted at.
class TDatasetEditBuffer final
{
public:
    // Starts editing a copy of a row's values, with fieldCount fields unwritten.
    void Edit(std::vector<QVariant> row, int fieldCount);
    // Starts a new row of width NULL values, to be inserted at position insertAt.
    void Insert(int insertAt, int width, int fieldCount);
    void Clear();

    // A value written to a data field counts as a change; one written to a calculated field does not.
    void Write(int field, const QVariant& value, bool isData);
    bool Modified() const;
    const std::vector<bool>& Changed() const;
    std::vector<QVariant>& Values();
    const std::vector<QVariant>& Values() const;
    // The position of the new row; -1 while editing a row or not editing.
    int InsertAt() const;

private:
    std::vector<QVariant> FValues;
    std::vector<bool> FChanged;
    int FInsertAt = -1;
};
