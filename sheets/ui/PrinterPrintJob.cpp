/*
 * Paints a job on a borrowed QPrinter through a QPainter that exists only between Begin and End,
 * so the painter pointer itself is the running state.
 */
#include "sheets/ui/PrinterPrintJob.h"

#include <QPainter>
#include <QPrinter>

#include "foundation/Exceptions.h"

TPrinterPrintJob::TPrinterPrintJob(QPrinter& printer, TTwPaperSize paper)
    : FPrinter(printer)
    , FPaper(paper)
{}

TPrinterPrintJob::~TPrinterPrintJob()
{
    End();
}

bool TPrinterPrintJob::Running() const
{
    return FPainter != nullptr;
}

QPainter& TPrinterPrintJob::Begin(const QString& title)
{
    // An earlier job is finished first, because QPrinter refuses changes such as the document name
    // while it is active.
    End();
    FPrinter.setDocName(title);
    FPrinter.setFullPage(true);
    FPrinter.setPageLayout(StnPageLayout(FPaper));
    auto painter = std::make_unique<QPainter>();
    if (!painter->begin(&FPrinter)) {
        throw ETwError(QStringLiteral("The printer \"%1\" cannot be printed on.").arg(PrinterName()));
    }
    // Stored only once begin has succeeded, so Running stays false after the throw.
    FPainter = std::move(painter);
    return *FPainter;
}

void TPrinterPrintJob::End()
{
    if (FPainter) {
        FPainter->end();
        FPainter.reset();
    }
}

QPagedPaintDevice& TPrinterPrintJob::Device()
{
    return FPrinter;
}

QString TPrinterPrintJob::PrinterName() const
{
    return FPrinterName.isEmpty() ? FPrinter.printerName() : FPrinterName;
}

void TPrinterPrintJob::SetPrinterName(const QString& name)
{
    FPrinterName = name;
}
