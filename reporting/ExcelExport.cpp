/*
 * Turns a dataset into an xlsx workbook with one sheet: a row of titles, then one row of text
 * cells per record. ExportToExcel has WriteWorkbook build the whole workbook in a temporary folder
 * and return its bytes, and only then writes them to the wanted file. Failures of either stage are
 * raised as an EInOutError that names the wanted file.
 */
#include "reporting/ExcelExport.h"

#include <xlsxwriter.h>

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>

#include "foundation/FileUtils.h"
#include "foundation/InOutError.h"
#include "data/twDataset.h"
#include "model/Candidate.h"
#include "reporting/ExchangeFile.h"

namespace
{
    // Excel's limit for the length of a sheet name.
    constexpr qsizetype MaxSheetName = 31;

    QByteArray CellBytes(QString text)
    {
        // The library takes zero-terminated text, so a value ends at its first null character:
        // "AB", a null and "C" give "AB".
        if (const qsizetype nul = text.indexOf(QChar(0)); nul >= 0) {
            text.truncate(nul);
        }
        return text.toUtf8();
    }

    EInOutError WriteError(const QString& fileName, const QString& reason)
    {
        return EInOutError(QStringLiteral("Cannot write the workbook %1: %2").arg(fileName, reason));
    }

    // The library writes only to a named file: the workbook is made in a folder of its own.
    TExportColumns VisibleFields(TtwDataset& dataset)
    {
        // CellText stays unset in this default selection, which makes WriteWorkbook take the cell
        // texts from the dataset itself.
        TExportColumns columns;
        for (int i = 0; i < dataset.FieldCount(); ++i) {
            if (dataset.Fields(i).Visible()) {
                columns.Fields.append(i);
            }
        }
        return columns;
    }

    QByteArray
    WriteWorkbook(TtwDataset& dataset, const QString& fileName, const QString& sheetName, const TExportColumns& columns)
    {
        // The folder and the workbook in it are removed when this function is left, so the bytes
        // must be read before returning.
        const QTemporaryDir folder;
        if (!folder.isValid()) {
            throw WriteError(fileName, folder.errorString());
        }
        const QString path = folder.filePath(QStringLiteral("export.xlsx"));
        lxw_workbook* workbook = workbook_new(QFile::encodeName(path).constData());
        if (workbook == nullptr) {
            throw WriteError(fileName, QStringLiteral("the workbook cannot be made."));
        }
        lxw_worksheet* sheet = workbook_add_worksheet(workbook, sheetName.toUtf8().constData());
        if (sheet == nullptr) {
            // Closing is also what frees the workbook, so it is needed before the exception
            // leaves.
            workbook_close(workbook);
            throw WriteError(fileName, QStringLiteral("the sheet %1 cannot be made.").arg(sheetName));
        }
        // A list of people read back by the import keeps its start stations as they are.
        workbook_set_custom_property_string(
            workbook, StationNumbersProperty.toUtf8().constData(), StationNumbersAsStored.toUtf8().constData());
        const QList<int>& fields = columns.Fields;
        for (qsizetype column = 0; column < fields.size(); ++column) {
            const TtwField& field = dataset.Fields(fields.at(column));
            const QString title = field.DisplayLabel().isEmpty() ? field.FieldName() : field.DisplayLabel();
            worksheet_write_string(sheet, 0, lxw_col_t(column), title.toUtf8().constData(), nullptr);
        }
        // Sheet row 0 holds the titles, so record 0 goes to row 1 and record n to row n + 1.
        for (int row = 0; row < dataset.RecordCount(); ++row) {
            for (qsizetype column = 0; column < fields.size(); ++column) {
                const QByteArray text =
                    CellBytes(columns.CellText ? columns.CellText(row, column)
                                               : ExchangeValueText(dataset.ValueAt(row, fields.at(column))));
                // An empty value leaves its cell unwritten instead of storing an empty text.
                if (!text.isEmpty()) {
                    worksheet_write_string(sheet, lxw_row_t(row + 1), lxw_col_t(column), text.constData(), nullptr);
                }
            }
        }
        // The library assembles and writes the file only on closing, so a full disk, for example,
        // shows up here, and the file can be read only afterwards.
        if (const lxw_error error = workbook_close(workbook); error != LXW_NO_ERROR) {
            throw WriteError(fileName, QString::fromUtf8(lxw_strerror(error)));
        }
        QFile written(path);
        if (!written.open(QIODevice::ReadOnly)) {
            throw WriteError(fileName, written.errorString());
        }
        return written.readAll();
    }
} // namespace

QString WorkbookSheetName(const QString& fileName)
{
    const QString name = RemoveInvalidChars(QFileInfo(fileName).completeBaseName(), icsPunctuation, true);
    // A longer name is cut to its first 31 characters; a file name with nothing usable left falls
    // back to a fixed one.
    return name.isEmpty() ? QStringLiteral("Sheet1") : name.left(MaxSheetName);
}

int ExportToExcel(TtwDataset& dataset, const QString& fileName, const QString& sheetName, const TExportColumns* columns)
{
    const int count = dataset.RecordCount();
    // With no records no file is made, and an existing one of that name stays untouched; the
    // answer 0 tells the caller so.
    if (count == 0) {
        return 0;
    }
    const QByteArray bytes =
        WriteWorkbook(dataset, fileName, sheetName, columns != nullptr ? *columns : VisibleFields(dataset));
    QSaveFile file(fileName);
    // QSaveFile replaces the target only on commit, so a failed or short write leaves an older
    // workbook as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        throw WriteError(fileName, file.errorString());
    }
    return count;
}
