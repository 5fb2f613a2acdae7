/*
 * Prints a report by setting up a high-resolution printer from the report system's settings and
 * rendering the chosen pages on it.
 */
#include "model/ui/PrinterReportOutput.h"

#include <QPrinter>
#include <QPrinterInfo>
#include <QScopeGuard>

#include "platform/reportcanvas/ReportDocument.h"
#include "platform/reportcanvas/ReportRenderer.h"
#include "platform/reportcanvas/ReportSystem.h"

void TPrinterReportOutput::Deliver(const TReportDocument& document, const TReportSystem& system)
{
    QPrinter printer(QPrinterInfo::printerInfo(system.PrinterName), QPrinter::HighResolution);
    // Puts the origin at the corner of the paper instead of the printable area.
    printer.setFullPage(true);
    printer.setDocName(document.Title);
    printer.setCopyCount(system.Copies);
    // The preview prints outside a run, whose end would clear the status.
    const auto clearStatus = qScopeGuard([&system] { system.ClearStatus(); });
    // The guard above clears the status even when this call throws.
    RenderReport(document, printer, system.FirstPage, system.LastPage, system.PrintingStatus());
}
