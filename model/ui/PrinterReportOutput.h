#pragma once

#include "platform/reportcanvas/ReportOutput.h"

// Prints a report's pages on the printer the report system names, full page, with its copies and page range.
class TPrinterReportOutput final : public IReportOutput
{
public:
    // Raises ETwError when the printer cannot be printed on.
    void Deliver(const TReportDocument& document, const TReportSystem& system) override;
};
