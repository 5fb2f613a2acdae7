/*
 * Exports the texts of a page range as one worksheet. Each page is reduced to printed lines; a
 * line becomes a row, a run becomes a cell, and the row counter runs on from page to page. The
 * library builds the workbook in a temporary folder, and its bytes are copied to the device after
 * it has been closed, so a failure before that leaves the device untouched.
 */
#include <algorithm>

#include <xlsxwriter.h>

#include <QFile>
#include <QIODevice>
#include <QTemporaryDir>

#include "platform/reportcanvas/ReportCanvasError.h"
#include "platform/reportcanvas/ReportDocument.h"
#include "platform/reportcanvas/ReportTextLines.h"
#include "platform/reportcanvas/ReportTextWriters.h"

namespace
{
    EReportCanvasError WorkbookError(lxw_error error)
    {
        return EReportCanvasError(
            QStringLiteral("The workbook cannot be written: %1").arg(QString::fromUtf8(lxw_strerror(error))));
    }
} // namespace

// The library writes only to a named file: the workbook is made in a folder of its own and then copied onto the
// device.
void WriteReportXlsx(const TReportDocument& document,
                     QIODevice& device,
                     int firstPage,
                     int lastPage,
                     const TReportPageEvent& onPage)
{
    // Has to outlive the read-back below, because its destructor deletes the folder together with
    // the workbook.
    const QTemporaryDir folder;
    if (!folder.isValid()) {
        throw EReportCanvasError(QStringLiteral("The workbook cannot be written: no temporary folder."));
    }
    const QByteArray fileName = QFile::encodeName(folder.filePath(QStringLiteral("report.xlsx")));
    lxw_workbook* workbook = workbook_new(fileName.constData());
    if (workbook == nullptr) {
        throw EReportCanvasError(QStringLiteral("The workbook cannot be written."));
    }
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, nullptr);
    lxw_row_t row = 0;
    const int first = std::max(1, firstPage);
    // With 3 pages, 0 to INT_MAX becomes 1 to 3. A document without pages makes last 0, so the
    // loop is passed over and the sheet stays empty.
    const int last = std::min<int>(lastPage, document.Pages.size());
    for (int page = first; page <= last; ++page) {
        if (onPage) {
            onPage(page);
        }
        for (const TReportTextLine& line : ReportTextLines(document.Pages.at(page - 1))) {
            lxw_col_t column = 0;
            for (const TReportTextRun& run : line.Runs) {
                worksheet_write_string(sheet, row, column++, run.Text.toUtf8().constData(), nullptr);
            }
            // Advances for a line without runs too, which leaves an empty row.
            ++row;
        }
    }
    // Closing writes the file and frees the workbook, so it must come before the read-back, and
    // sheet may not be used afterwards.
    if (const lxw_error error = workbook_close(workbook); error != LXW_NO_ERROR) {
        throw WorkbookError(error);
    }
    QFile written(QFile::decodeName(fileName));
    if (!written.open(QIODevice::ReadOnly)) {
        throw EReportCanvasError(QStringLiteral("The workbook cannot be read back: %1").arg(written.errorString()));
    }
    const QByteArray bytes = written.readAll();
    if (device.write(bytes) != bytes.size()) {
        throw EReportCanvasError(QStringLiteral("The workbook cannot be written: %1").arg(device.errorString()));
    }
}
