#pragma once

#include <memory>

#include <QSqlRecord>
#include <QString>
#include <QVariant>

class TParadoxTable;

// A legacy Paradox table read row by row for a dataset: its columns as a record of the value types its values come
// in, its text decoded from the code page of the computer that wrote it. Failures raise EDatabaseError.
class TLegacyTableReader final
{
public:
    // Opens a table file ("admin.db") in a folder.
    TLegacyTableReader(const QString& folder, const QString& file);
    ~TLegacyTableReader();
    TLegacyTableReader(const TLegacyTableReader&) = delete;
    TLegacyTableReader& operator=(const TLegacyTableReader&) = delete;

    const QSqlRecord& Record() const;
    // Moves to the next row; false after the last. The first call moves to the first row.
    bool Next();
    QVariant Value(int column) const;

private:
    std::unique_ptr<TParadoxTable> FTable;
    QSqlRecord FRecord;
};
