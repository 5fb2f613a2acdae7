#pragma once

#include <functional>

#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

#include "platform/base/TwError.h"

// A file that cannot be read as a worksheet: missing, of an unknown kind, or damaged; the message says why.
class ESpreadsheetError final : public ETwError
{
public:
    using ETwError::ETwError;
};

// The first worksheet of a workbook (".xlsx", ".xls") or the rows of a comma-separated file (".csv"), read whole
// when opened and then cell by cell. A workbook cell holds what the spreadsheet stored: text, a number (double), a
// Boolean or, for a number whose format is a date or time, a QDateTime. A comma-separated cell is its text as
// written: UTF-8 with or without a byte-order mark, else the legacy decoder's code page.
class TSpreadsheetReader final
{
public:
    using TLegacyDecoder = std::function<QString(QByteArrayView)>;

    // Reads the file by its ending; raises ESpreadsheetError with the reason when it cannot, leaving the reader
    // empty.
    void Open(const QString& fileName, const TLegacyDecoder& legacyDecoder);

    // The value of a cell, row and column from 0; invalid beyond the worksheet's data or for an empty cell.
    QVariant Cell(int row, int column) const;
    // The cell as text: whole numbers without a fraction, other numbers with the user's decimal separator, dates
    // and times in the user's short format (a date at midnight without its time), Booleans "TRUE" or "FALSE".
    QString CellText(int row, int column) const;
    int RowCount() const;
    // A custom document property of a workbook (".xlsx"); empty where it has none of that name.
    QString DocumentProperty(const QString& name) const;

    // The column's letters: 0 "A", 25 "Z", 26 "AA".
    static QString ColumnName(int column);

private:
    QList<QList<QVariant>> FRows;
    QHash<QString, QString> FProperties;
};
