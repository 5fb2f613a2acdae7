/*
 * Holds the chosen output and carries it to the report system and the device. Apply copies the
 * choice onto the system before a run; during the run the system calls Deliver, which hands the
 * pages to the preview, the printer or the file writer. The document's name is worked out from
 * OutputFile and the suffix whenever it is needed.
 */
#include "reporting/PrintSetup.h"

#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

#include "platform/reportcanvas/ReportDocument.h"
#include "foundation/StandardFolders.h"
#include "model/MainWindowPort.h"
#include "reporting/ReportFileWriter.h"
#include "reporting/ReportInteraction.h"

TPrintSetup::TPrintSetup()
    : fTempFile(GetLocalAppDataDir(false) + QStringLiteral("report.ndr"))
{
    fGeneral.Title = JobTitle();
    // The system keeps a pointer to this object, so the object must stay at its address.
    fGeneral.Output = this;
    fGeneral.OnStatus = [](const QString& text) { MainWindowPort().SetStatus(text); };
    OutputCopies = fGeneral.Copies;
    OutputFromPage = fGeneral.FirstPage;
    OutputToPage = fGeneral.LastPage;
    OutputOrientation = fGeneral.Orientation;
}

TPrintSetup::~TPrintSetup() = default;

QString TPrintSetup::JobTitle()
{
    return QStringLiteral("Tarnwick Report");
}

QString TPrintSetup::OutputFileSuffix() const
{
    return fOutputFileSuffix;
}

// The system's file name is refreshed only here, so a later change to OutputFile needs another
// call or Apply.
void TPrintSetup::SetOutputFileSuffix(const QString& value)
{
    fOutputFileSuffix = value;
    fGeneral.OutputFile = DocumentFile();
}

// Only the last extension counts: "a.tar.gz" with "-0123" gives "a.tar-0123.gz", and "Results"
// gives "Results-0123". A closing dot stays at the end.
QString TPrintSetup::DocumentFile() const
{
    const QFileInfo file(OutputFile);
    const QString extension = file.suffix();
    if (extension.isEmpty() && !OutputFile.endsWith(QLatin1Char('.'))) {
        return OutputFile + fOutputFileSuffix;
    }
    return OutputFile.left(OutputFile.size() - extension.size() - 1) + fOutputFileSuffix + QLatin1Char('.') + extension;
}

QString TPrintSetup::SnapshotFile() const
{
    return fTempFile;
}

TReportSystem& TPrintSetup::ReportSystem()
{
    return fGeneral;
}

void TPrintSetup::Apply()
{
    fGeneral.PrinterName = OutputPrinter;
    fGeneral.Orientation = OutputOrientation;
    // A preview leaves the system's copies and page range as they were.
    if (OutputDevice == sodPrinter || OutputDevice == sodFile) {
        fGeneral.Copies = OutputCopies;
        fGeneral.FirstPage = OutputFromPage;
        fGeneral.LastPage = OutputToPage;
    }
    if (OutputDevice == sodFile) {
        SetOutputFileSuffix(QString());
    }
}

void TPrintSetup::CheckAskOpen() const
{
    if (OutputDevice == sodFile) {
        ReportInteraction().AskToOpenExportedFile(DocumentFile());
    }
}

void TPrintSetup::Deliver(const TReportDocument& document, const TReportSystem& system)
{
    switch (OutputDevice) {
    case sodPreview:
        ReportInteraction().ShowPreview(document, *this);
        break;
    case sodPrinter:
        ReportInteraction().PrintPages(document, system);
        break;
    case sodFile: {
        // Set before the snapshot is saved, so the file is removed even when saving or writing
        // throws.
        const auto removeSnapshot = qScopeGuard([this] { QFile::remove(fTempFile); });
        document.SaveToFile(fTempFile);
        WriteReportDocument(
            fTempFile, OutputFileType, DocumentFile(), system.FirstPage, system.LastPage, system.PrintingStatus());
        break;
    }
    default:
        break;
    }
}
