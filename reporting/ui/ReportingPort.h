#pragma once

class TOSCE;

// What the shell calls of the reports. The report windows implement it and the start-up registers it; until then
// the commands that need it stay disabled.
class IReportingPort
{
public:
    virtual ~IReportingPort() = default;

    // "Configure Scoring": the user's scoring style for the examination in the scoring-style dialog, offering the
    // axis choice with cardinal, weighted and histogram options; saved on OK only.
    virtual void ConfigureScoring(TOSCE& osce) = 0;

protected:
    IReportingPort() = default;
};

// The registered report windows; nullptr until the start-up registers them.
IReportingPort* ReportingPort();
// Registers the report windows (nullptr unregisters them); the caller keeps ownership.
void SetReportingPort(IReportingPort* port);
