#pragma once

#include <memory>

#include <QString>

#include "foundation/PrintTypes.h"
#include "sheets/StnPrintJob.h"

class QPdfWriter;

// A print job into a PDF file: the whole paper as page, no margins, at printer resolution, so that sheet units
// count from the paper's corner as on a printer. The printer name it answers is the one given, whose alignment
// set the run then uses.
class TPdfPrintJob final : public IStnPrintJob
{
public:
    TPdfPrintJob(const QString& fileName, TTwPaperSize paper, const QString& printerName = QString(), int dpi = 1200);
    ~TPdfPrintJob() override;
    TPdfPrintJob(const TPdfPrintJob&) = delete;
    TPdfPrintJob& operator=(const TPdfPrintJob&) = delete;

    bool Running() const override;
    QPainter& Begin(const QString& title) override;
    void End() override;
    QPagedPaintDevice& Device() override;
    QString PrinterName() const override;

private:
    QString FFileName;
    TTwPaperSize FPaper;
    QString FPrinterName;
    int FDpi;
    std::unique_ptr<QPdfWriter> FWriter;
    std::unique_ptr<QPainter> FPainter;
};
