/*
 * Paints a print job into a PDF file through a writer and a painter on it. Begin sets up the
 * writer completely before it opens the painter, since painting starts the first page; End closes
 * the painter but keeps the writer, so Device still answers afterwards.
 */
#include "sheets/PdfPrintJob.h"

#include <QMarginsF>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

QPageLayout StnPageLayout(TTwPaperSize paper)
{
    QPageSize::PageSizeId id = QPageSize::A4;
    switch (paper) {
    case twsA4:
        id = QPageSize::A4;
        break;
    case twsA5:
        id = QPageSize::A5;
        break;
    case twsLetter:
        id = QPageSize::Letter;
        break;
    case twsLegal:
        id = QPageSize::Legal;
        break;
    }
    QPageLayout layout(QPageSize(id), QPageLayout::Portrait, QMarginsF());
    layout.setMode(QPageLayout::FullPageMode);
    return layout;
}

TPdfPrintJob::TPdfPrintJob(const QString& fileName, TTwPaperSize paper, const QString& printerName, int dpi)
    : FFileName(fileName)
    , FPaper(paper)
    , FPrinterName(printerName)
    , FDpi(dpi)
{}

TPdfPrintJob::~TPdfPrintJob()
{
    End();
}

bool TPdfPrintJob::Running() const
{
    return FPainter != nullptr;
}

QPainter& TPdfPrintJob::Begin(const QString& title)
{
    // A painter must not outlive its device, so a job still running is closed before its writer is
    // replaced.
    End();
    FWriter = std::make_unique<QPdfWriter>(FFileName);
    FWriter->setResolution(FDpi);
    FWriter->setTitle(title);
    FWriter->setPageLayout(StnPageLayout(FPaper));
    FPainter = std::make_unique<QPainter>(FWriter.get());
    return *FPainter;
}

void TPdfPrintJob::End()
{
    if (FPainter) {
        FPainter->end();
        FPainter.reset();
    }
}

QPagedPaintDevice& TPdfPrintJob::Device()
{
    // Before Begin this makes an untitled writer for callers that only need the page's measures;
    // Begin then replaces it, so a reference taken earlier does not stay valid.
    if (!FWriter) {
        FWriter = std::make_unique<QPdfWriter>(FFileName);
        FWriter->setResolution(FDpi);
        FWriter->setPageLayout(StnPageLayout(FPaper));
    }
    return *FWriter;
}

QString TPdfPrintJob::PrinterName() const
{
    return FPrinterName;
}
