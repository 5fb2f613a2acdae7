#pragma once

#include "reporting/ui/ReportingPort.h"

class QWidget;

// The report windows the shell opens itself. The start-up registers one with SetReportingPort.
class TReportingWindows final : public IReportingPort
{
public:
    // Dialogs open over the parent (none: the active window).
    explicit TReportingWindows(QWidget* parent = nullptr);

    void ConfigureScoring(TOSCE& osce) override;

private:
    QWidget* FParent = nullptr;
};
