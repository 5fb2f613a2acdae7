/*
 * Reads the first worksheet of an .xls workbook through FreeXL. The calls go in a fixed order:
 * open, select the worksheet, ask its dimensions, then fetch cell by cell, turning each into the
 * QVariant that TSpreadsheetReader hands out. A call that reports an error ends the reading with
 * ESpreadsheetError.
 */
#include <freexl.h>

#include <QDateTime>
#include <QFile>
#include <QScopeGuard>

#include "platform/spreadsheet/SheetParts.h"

namespace
{
    [[noreturn]] void Fail(const QString& what, int code)
    {
        throw ESpreadsheetError(QStringLiteral("%1 (error %2 of the workbook reader).").arg(what).arg(code));
    }
} // namespace

TSheetRows ReadXlsSheet(const QString& fileName)
{
    const void* handle = nullptr;
    if (const int code = freexl_open(QFile::encodeName(fileName).constData(), &handle); code != FREEXL_OK) {
        // A failed opening may still have set a handle, and the guard below does not exist yet, so
        // it is closed here.
        if (handle != nullptr) {
            freexl_close(handle);
        }
        Fail(QStringLiteral("The file is not a workbook or is damaged"), code);
    }
    // Closes the workbook on every way out from here, including the exceptions Fail throws.
    const auto close = qScopeGuard([handle] { freexl_close(handle); });
    if (const int code = freexl_select_active_worksheet(handle, 0); code != FREEXL_OK) {
        Fail(QStringLiteral("The workbook's first worksheet cannot be read"), code);
    }
    unsigned int rowCount = 0;
    unsigned short columnCount = 0;
    if (const int code = freexl_worksheet_dimensions(handle, &rowCount, &columnCount); code != FREEXL_OK) {
        Fail(QStringLiteral("The workbook's first worksheet cannot be read"), code);
    }
    TSheetRows rows;
    for (unsigned int row = 0; row < rowCount; ++row) {
        for (unsigned short column = 0; column < columnCount; ++column) {
            FreeXL_CellValue cell;
            if (const int code = freexl_get_cell_value(handle, row, column, &cell); code != FREEXL_OK) {
                // Named as a spreadsheet shows it: row 4, column 2 is "C5".
                Fail(
                    QStringLiteral("Cell %1%2 cannot be read").arg(TSpreadsheetReader::ColumnName(column)).arg(row + 1),
                    code);
            }
            QVariant value;
            switch (cell.type) {
            case FREEXL_CELL_INT:
                // Widened to double, the one number type that CellText formats.
                value = double(cell.value.int_value);
                break;
            case FREEXL_CELL_DOUBLE:
                value = cell.value.double_value;
                break;
            case FREEXL_CELL_TEXT:
            case FREEXL_CELL_SST_TEXT:
                // The QString is a copy, so it outlives the closed workbook.
                value = QString::fromUtf8(cell.value.text_value);
                break;
            case FREEXL_CELL_DATE:
                // Midnight makes CellText show the date alone.
                value =
                    QDateTime(QDate::fromString(QString::fromLatin1(cell.value.text_value), Qt::ISODate), QTime(0, 0));
                break;
            case FREEXL_CELL_DATETIME:
                value = QDateTime::fromString(QString::fromLatin1(cell.value.text_value),
                                              QStringLiteral("yyyy-MM-dd HH:mm:ss"));
                break;
            case FREEXL_CELL_TIME:
                // A QDateTime needs a date to be valid; this one is day 0 of spreadsheet date
                // serials, so 06:30 is held as 1899-12-30 06:30.
                value = QDateTime(QDate(1899, 12, 30),
                                  QTime::fromString(QString::fromLatin1(cell.value.text_value), Qt::ISODate));
                break;
            default:
                break;
            }
            // Empty cells and types not listed above are not stored, so the rows end at the last
            // one holding a value.
            if (value.isValid()) {
                SetSheetCell(rows, int(row), int(column), value);
            }
        }
    }
    return rows;
}
