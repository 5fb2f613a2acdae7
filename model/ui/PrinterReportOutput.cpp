#include "model/ui/PrinterReportOutput.h"

#include <QPrinter>
#include <QPrinterInfo>

#include "platform/reportcanvas/ReportDocument.h"
#include "platform/reportcanvas/ReportRenderer.h"
#include "platform/reportcanvas/ReportSystem.h"

void TPrinterReportOutput::Deliver(const TReportDocument& document, const TReportSystem& system)
{
    QPrinter printer(QPrinterInfo::printerInfo(system.PrinterName), QPrinter::HighResolution);
    printer.setFullPage(true);
    printer.setDocName(document.Title);
    printer.setCopyCount(system.Copies);
    RenderReport(document, printer, system.FirstPage, system.LastPage);
}
