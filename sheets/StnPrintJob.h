#pragma once

#include <QPageLayout>
#include <QString>

#include "foundation/PrintTypes.h"

class QPagedPaintDevice;
class QPainter;

// One print job of station sheets on a device with pages: the printer chosen in the print dialog, or a PDF file.
// Print Exam begins and ends it around a run, or around one station printed on its own.
class IStnPrintJob
{
public:
    virtual ~IStnPrintJob() = default;

    virtual bool Running() const = 0;
    // Begins the job with that title and answers the painter on its first page; it stays valid until End.
    virtual QPainter& Begin(const QString& title) = 0;
    // Ends the job and sends it; nothing when none runs.
    virtual void End() = 0;
    virtual QPagedPaintDevice& Device() = 0;
    // The printer's name (by which its alignment set is found); empty for a file.
    virtual QString PrinterName() const = 0;

protected:
    IStnPrintJob() = default;
};

// The page of station sheets: the whole paper, portrait, no margins, so that sheet units count from its corner.
QPageLayout StnPageLayout(TTwPaperSize paper);
