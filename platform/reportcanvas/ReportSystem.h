#pragma once

#include <functional>

#include <QMarginsF>
#include <QSizeF>
#include <QString>

#include "platform/reportcanvas/ReportDocument.h"
#include "platform/reportcanvas/ReportTypes.h"

class IReportOutput;
class TReportCanvas;

// Runs a report on a fresh canvas: BeforePrint once, then the first page with its header, Print once (the body
// starts its own further pages), a header at the start and a footer at the end of every page, and hands the
// pages to the output. It also carries what the output set-up chose (printer, copies, page range, file).
class TReportSystem final
{
public:
    using TCanvasEvent = std::function<void(TReportCanvas&)>;

    // The report's events; any may be empty.
    TCanvasEvent OnBeforePrint;
    TCanvasEvent OnPrint;
    TCanvasEvent OnPrintHeader;
    TCanvasEvent OnPrintFooter;
    // After the output received the pages.
    std::function<void()> OnAfterPrint;
    // The progress text of a run and of its output ("Generating page 3", "Printing page 3"; empty at the end) while
    // ShowStatus is on.
    std::function<void(const QString&)> OnStatus;

    bool ShowStatus = true;
    // The title of the print job and of the document.
    QString Title;
    // The paper and orientation the run starts with (BeforePrint may change both).
    QSizeF Paper {8.27, 11.69};
    TReportOrientation Orientation = roPortrait;
    // The edges the chosen printer cannot print on.
    QMarginsF UnprintableMargins;
    QString PrinterName;
    int Copies = 1;
    int FirstPage = 1;
    int LastPage = 99999;
    QString OutputFile;
    // Receives the pages (not owned); with none the run only returns them.
    IReportOutput* Output = nullptr;

    // Runs the report. Exceptions of the events end the run and reach the caller; nothing is handed over then.
    TReportDocument Execute();

    // The progress of an output taking the pages ("Printing page 2"), shown like the run's own until ClearStatus.
    TReportPageEvent PrintingStatus() const;
    void ClearStatus() const;

private:
    void Status(const QString& text) const;
};
