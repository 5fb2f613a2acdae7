#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

#include "platform/spreadsheet/SpreadsheetReader.h"

// The readers of each kind of file: every cell of the first worksheet, by row and column. Each raises
// ESpreadsheetError with the reason when the file is damaged.
using TSheetRows = QList<QList<QVariant>>;

TSheetRows ReadCsvSheet(const QByteArray& bytes, const TSpreadsheetReader::TLegacyDecoder& legacyDecoder);
TSheetRows ReadXlsxSheet(const QString& fileName);
// A workbook's custom document properties by name (their text); none for a workbook without them.
QHash<QString, QString> ReadXlsxProperties(const QString& fileName);
TSheetRows ReadXlsSheet(const QString& fileName);

// Puts a value at its place, growing the rows as needed.
void SetSheetCell(TSheetRows& rows, int row, int column, const QVariant& value);
