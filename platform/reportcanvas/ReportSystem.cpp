/*
 * Feeds the report's events to a new canvas, takes the recorded document from it and passes that
 * to the output before returning it. Progress texts of the run and of PrintingStatus both go
 * through Status, which drops them when ShowStatus is off or no handler is set.
 */
#include "platform/reportcanvas/ReportSystem.h"

#include <QScopeGuard>

#include "platform/reportcanvas/ReportCanvas.h"
#include "platform/reportcanvas/ReportOutput.h"

TReportDocument TReportSystem::Execute()
{
    // Empties the status on every way out, also when an event or the output throws.
    const auto clearStatus = qScopeGuard([this] { ClearStatus(); });
    TReportCanvas canvas;
    canvas.SetPaper(Paper);
    canvas.SetOrientation(Orientation);
    canvas.SetUnprintableMargins(UnprintableMargins);
    if (OnBeforePrint) {
        OnBeforePrint(canvas);
    }
    canvas.SetPageEvents(
        [this](TReportCanvas& page) {
            Status(QStringLiteral("Generating page %1").arg(page.CurrentPage()));
            if (OnPrintHeader) {
                OnPrintHeader(page);
            }
        },
        [this](TReportCanvas& page) {
            if (OnPrintFooter) {
                OnPrintFooter(page);
            }
        });
    canvas.BeginDocument(Title);
    if (OnPrint) {
        OnPrint(canvas);
    }
    TReportDocument document = canvas.EndDocument();
    if (Output) {
        Output->Deliver(document, *this);
    }
    if (OnAfterPrint) {
        OnAfterPrint();
    }
    return document;
}

TReportPageEvent TReportSystem::PrintingStatus() const
{
    // Holds a pointer to this system, so the returned function must not outlive it.
    return [this](int page) { Status(QStringLiteral("Printing page %1").arg(page)); };
}

void TReportSystem::ClearStatus() const
{
    Status(QString());
}

void TReportSystem::Status(const QString& text) const
{
    if (ShowStatus && OnStatus) {
        OnStatus(text);
    }
}
