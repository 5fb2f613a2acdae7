/*
 * Keeps the one registered port for the whole program and supplies the fallback answers of its
 * optional operations. A fallback does nothing and returns the empty value of its type: false,
 * nullptr, nullopt or 0. An implementation therefore overrides just what it can offer, and callers
 * must treat the empty value as a normal outcome.
 */
#include "reporting/ui/ReportingPort.h"

#include "reporting/OSCEReport.h"

namespace
{
    // A plain pointer that owns nothing: unregister the port before destroying it, or later
    // callers get a dangling address.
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

// Override this together with NewGradeStatistics, since a true here promises a non-null result
// there.
bool IReportingPort::OffersGradeStatistics() const
{
    return false;
}

std::unique_ptr<IGradeStatistics> IReportingPort::NewGradeStatistics(TOSCE&)
{
    return nullptr;
}

// Handling a unique_ptr of TOSCEReport needs the complete class, which the header only declares;
// hence the include of OSCEReport.h.
std::unique_ptr<TOSCEReport> IReportingPort::NewScoresExport(TOSCE&)
{
    return nullptr;
}

bool IReportingPort::OffersFeedback() const
{
    return false;
}

std::unique_ptr<TOSCEReport> IReportingPort::NewFeedbackReport(TOSCE&)
{
    return nullptr;
}

std::unique_ptr<TOSCEReport> IReportingPort::NewMissingPapersReport(TOSCE&)
{
    return nullptr;
}

std::unique_ptr<TOSCEReport> IReportingPort::NewResultsListReport(TOSCE&)
{
    return nullptr;
}

std::unique_ptr<TOSCEReport> IReportingPort::NewExaminerScoresExport(TOSCE&)
{
    return nullptr;
}

std::unique_ptr<TOSCEReport> IReportingPort::NewCustomExport(TOSCE&, const QString&)
{
    return nullptr;
}

bool IReportingPort::ExportStatistics(TOSCE&)
{
    return false;
}

std::optional<TExportDialogResult> IReportingPort::ShowExportOptions(TOSCE&, const TExportDialogRequest&)
{
    return std::nullopt;
}

void IReportingPort::ConfigureFeedback(TOSCE&) {}

std::unique_ptr<TOSCEReport> IReportingPort::NewStatisticsReport(TOSCE&)
{
    return nullptr;
}

std::unique_ptr<TOSCEReport> IReportingPort::NewHistogramsReport(TOSCE&, bool)
{
    return nullptr;
}

std::unique_ptr<TOSCEReport> IReportingPort::NewBoxPlotReport(TOSCE&)
{
    return nullptr;
}

std::unique_ptr<TOSCEReport> IReportingPort::NewGradesReport(TOSCE&)
{
    return nullptr;
}

std::unique_ptr<TOSCEReport> IReportingPort::NewEssentialsReport(TOSCE&)
{
    return nullptr;
}

std::unique_ptr<TOSCEReport> IReportingPort::NewComparativeReport(TOSCE&)
{
    return nullptr;
}

void IReportingPort::RunPercentileFeedback(TOSCE&, TCandSortType) {}

std::unique_ptr<TOSCEReport> IReportingPort::NewDomainReport(TOSCE&, TCandSortType)
{
    return nullptr;
}

bool IReportingPort::AddExportMenu(QAbstractItemView*, const QString&)
{
    return false;
}

bool IReportingPort::OffersExamArchives() const
{
    return false;
}

bool IReportingPort::ExportExamArchive(const QString&, int)
{
    return false;
}

int IReportingPort::ImportExamArchive(const QString&)
{
    return 0;
}

// The null test comes first, so this can be asked before any port is registered.
bool GradeStatisticsOffered()
{
    return Registered != nullptr && Registered->OffersGradeStatistics();
}
