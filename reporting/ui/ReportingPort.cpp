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

bool IReportingPort::OffersGradeStatistics() const
{
    return false;
}

std::unique_ptr<IGradeStatistics> IReportingPort::NewGradeStatistics(TOSCE&)
{
    return nullptr;
}

bool GradeStatisticsOffered()
{
    return Registered != nullptr && Registered->OffersGradeStatistics();
}
