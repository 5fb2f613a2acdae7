/*
 * Runs the shared report preparation for its figures alone and keeps the outcome in FIsValid. Set
 * the station before the run, and check IsValid after it before using Stations.
 */
#include "reporting/ReportGradeStats.h"

#include "reporting/StationScores.h"

TReportGradeStats::TReportGradeStats(TOSCE* osce, TGlobals& session)
    : TOSCEReport(osce, nullptr, session)
{}

void TReportGradeStats::SetChosenStation(int stationNo)
{
    fChosenStation = stationNo;
}

bool TReportGradeStats::IsValid() const
{
    return FIsValid;
}

const std::vector<std::unique_ptr<TStationScores>>& TReportGradeStats::Stations() const
{
    return fStationList;
}

void TReportGradeStats::DoExecute()
{
    // Cleared first, so that an exception from PrepareRun cannot leave the result of an earlier
    // run standing.
    FIsValid = false;
    FIsValid = PrepareRun({.ExaminerList = true, .IncludeAllStyles = false});
}

void TReportGradeStats::GetScoreOptions(TScoreSelectionOptions& options) const
{
    // The base class fills in its options first; this report only adds to them.
    TOSCEReport::GetScoreOptions(options);
    options.Include(ssoShowIndividualExaminer);
}
