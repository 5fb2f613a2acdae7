#pragma once

#include <memory>

#include <QString>

#include "sheets/StnPrintJob.h"

class QPrinter;

// A print job of station sheets on a printer (or the file the print dialog chose): the whole paper as page, no
// margins, at the printer's resolution.
class TPrinterPrintJob final : public IStnPrintJob
{
public:
    // The printer is not owned; the paper is the sheet definition's.
    TPrinterPrintJob(QPrinter& printer, TTwPaperSize paper);
    ~TPrinterPrintJob() override;
    TPrinterPrintJob(const TPrinterPrintJob&) = delete;
    TPrinterPrintJob& operator=(const TPrinterPrintJob&) = delete;

    bool Running() const override;
    QPainter& Begin(const QString& title) override;
    void End() override;
    QPagedPaintDevice& Device() override;
    // The name chosen in the print dialog; the printer's own until one is given.
    QString PrinterName() const override;
    void SetPrinterName(const QString& name);

private:
    QPrinter& FPrinter;
    TTwPaperSize FPaper;
    QString FPrinterName;
    std::unique_ptr<QPainter> FPainter;
};
