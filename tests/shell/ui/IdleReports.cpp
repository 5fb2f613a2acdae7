/*
 * Gives the calls of the reporting port an empty body, false or nullptr, and leaves their
 * arguments as they came in.
 */
#include "tests/shell/ui/IdleReports.h"

#include "reporting/OSCEReport.h"

void TIdleReports::ConfigureScoring(TOSCE&) {}

// The option keeps the value the caller passed, as for a choice that was not made.
bool TIdleReports::SelectStation(const QString&, const QString&, const std::vector<TOSCEStation*>&, int&)
{
    return false;
}

void TIdleReports::PrintStationList(TOSCE&) {}

std::unique_ptr<TOSCEReport> TIdleReports::NewStationScoresReport(TOSCE&)
{
    return nullptr;
}

bool TIdleReports::CanPrintCandidateList() const
{
    return false;
}

void TIdleReports::PrintCandidateList(TOSCE&, bool) {}

bool TIdleReports::CanPrintCheckList() const
{
    return false;
}

void TIdleReports::PrintCheckList(TOSCE&, bool, TCandSortType) {}

bool TIdleReports::CanExportDataSet() const
{
    return false;
}

void TIdleReports::ExportDataSetWithDialog(TtwDataset&) {}
