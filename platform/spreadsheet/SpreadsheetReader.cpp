/*
 * Loads a worksheet file into memory and answers for its cells from there. Open picks a reader by
 * the file's ending and keeps the rows it returns; the other methods read only that copy and never
 * go back to the file.
 */
#include "platform/spreadsheet/SpreadsheetReader.h"

#include <cmath>

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include "platform/spreadsheet/SheetParts.h"

// Rows may differ in length, and gaps are filled with invalid values: row 3, column 2 on an empty
// sheet gives three empty rows and a fourth of three cells. Row and column must not be negative.
void SetSheetCell(TSheetRows& rows, int row, int column, const QVariant& value)
{
    if (rows.size() <= row) {
        rows.resize(row + 1);
    }
    QList<QVariant>& cells = rows[row];
    if (cells.size() <= column) {
        cells.resize(column + 1);
    }
    cells[column] = value;
}

void TSpreadsheetReader::Open(const QString& fileName, const TLegacyDecoder& legacyDecoder)
{
    // Cleared before the first check, so that a failed opening does not leave the previous file's
    // cells behind.
    FRows.clear();
    FProperties.clear();
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    if (!QFileInfo::exists(fileName)) {
        throw ESpreadsheetError(QStringLiteral("The file does not exist."));
    }
    if (suffix == u"csv") {
        QFile file(fileName);
        if (!file.open(QIODevice::ReadOnly)) {
            throw ESpreadsheetError(file.errorString());
        }
        FRows = ReadCsvSheet(file.readAll(), legacyDecoder);
    } else if (suffix == u"xlsx") {
        FRows = ReadXlsxSheet(fileName);
        FProperties = ReadXlsxProperties(fileName);
    } else if (suffix == u"xls") {
        FRows = ReadXlsSheet(fileName);
    } else {
        throw ESpreadsheetError(
            QStringLiteral("Files ending in \"%1\" are not workbooks or comma-separated files.").arg(suffix));
    }
}

QVariant TSpreadsheetReader::Cell(int row, int column) const
{
    // The column is checked against its own row, since rows differ in length.
    if (row < 0 || row >= FRows.size() || column < 0 || column >= FRows.at(row).size()) {
        return {};
    }
    return FRows.at(row).at(column);
}

QString TSpreadsheetReader::CellText(int row, int column) const
{
    const QVariant value = Cell(row, column);
    switch (value.typeId()) {
    case QMetaType::Double: {
        const double number = value.toDouble();
        // Below 1e15 a whole double converts to qlonglong exactly, so 3.0 gives "3"; infinities
        // and NaN must not reach that conversion.
        if (std::isfinite(number) && number == std::trunc(number) && std::fabs(number) < 1e15) {
            return QString::number(qlonglong(number));
        }
        return QLocale::system().toString(number, 'g', 15);
    }
    case QMetaType::QDateTime: {
        const QDateTime moment = value.toDateTime();
        if (moment.time() == QTime(0, 0)) {
            return QLocale::system().toString(moment.date(), QLocale::ShortFormat);
        }
        return QLocale::system().toString(moment, QLocale::ShortFormat);
    }
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    default:
        return value.toString();
    }
}

int TSpreadsheetReader::RowCount() const
{
    return int(FRows.size());
}

QString TSpreadsheetReader::DocumentProperty(const QString& name) const
{
    return FProperties.value(name);
}

QString TSpreadsheetReader::ColumnName(int column)
{
    QString name;
    // Letters come last first, and there is no zero digit, hence the n - 1: column 27 starts at n
    // = 28, gives "B", then n = 1 gives "A", so "AB".
    for (int n = column + 1; n > 0; n = (n - 1) / 26) {
        name.prepend(QChar(u'A' + (n - 1) % 26));
    }
    return name;
}
