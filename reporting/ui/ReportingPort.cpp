#include "reporting/ui/ReportingPort.h"

namespace
{
    IReportingPort* Registered = nullptr;
} // namespace

IReportingPort* ReportingPort()
{
    return Registered;
}

void SetReportingPort(IReportingPort* port)
{
    Registered = port;
}
