/*
 * Loads a page snapshot, passes it to the writer for the requested type and commits the result.
 * Every failure leaves by exception, and the clean-up rests on destructors: the guard removes the
 * snapshot, and the save file drops whatever was not committed.
 */
#include "reporting/ReportFileWriter.h"

#include <QFile>
#include <QSaveFile>
#include <QScopeGuard>

#include "platform/reportcanvas/ReportDocument.h"
#include "platform/reportcanvas/ReportPdfWriter.h"
#include "platform/reportcanvas/ReportTextWriters.h"
#include "foundation/InOutError.h"
#include "foundation/StandardFolders.h"

void WriteReportDocument(const QString& snapshotFile,
                         TTwOutputFileType type,
                         const QString& fileName,
                         int firstPage,
                         int lastPage,
                         const TReportPageEvent& onPage)
{
    // Set before the load, so that a snapshot that fails to load is removed too. As the first
    // local it is also destroyed last, after the document and the save file.
    const auto removeSnapshot = qScopeGuard([&snapshotFile] { QFile::remove(snapshotFile); });
    const TReportDocument document = TReportDocument::LoadFromFile(snapshotFile);
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) {
        throw EInOutError(QStringLiteral("The document %1 cannot be written: %2").arg(fileName, file.errorString()));
    }
    switch (type) {
    case ftPDF:
        WriteReportPdf(document, file, GetProductName(), GetCompanyName(), firstPage, lastPage, onPage);
        break;
    case ftHTML:
        WriteReportHtml(document, file, firstPage, lastPage, onPage);
        break;
    case ftRTF:
        WriteReportRtf(document, file, firstPage, lastPage, onPage);
        break;
    case ftText:
        WriteReportText(document, file, firstPage, lastPage, onPage);
        break;
    case ftExcel:
        WriteReportXlsx(document, file, firstPage, lastPage, onPage);
        break;
    // The file is already open here, but throwing skips the commit, so an existing document of
    // that name stays as it was.
    default:
        throw EInOutError(QStringLiteral("Reports cannot be written as documents of this type."));
    }
    // The writers' results are not checked one by one: QSaveFile remembers a failed write, and
    // commit then returns false and keeps the old file.
    if (!file.commit()) {
        throw EInOutError(QStringLiteral("The document %1 cannot be written: %2").arg(fileName, file.errorString()));
    }
}
