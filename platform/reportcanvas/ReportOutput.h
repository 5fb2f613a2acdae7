#pragma once

class TReportDocument;
class TReportSystem;

// Where the pages of a finished report run go: the preview, a printer, a document file. Chosen by the output
// set-up before the run and given to the report system.
class IReportOutput
{
public:
    virtual ~IReportOutput() = default;

    // Receives the pages of a run; the system carries the printer, copies, page range and file chosen.
    virtual void Deliver(const TReportDocument& document, const TReportSystem& system) = 0;

protected:
    IReportOutput() = default;
};
