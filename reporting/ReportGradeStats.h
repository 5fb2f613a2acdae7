#pragma once

#include <memory>
#include <vector>

#include "reporting/OSCEReport.h"

// The grade statistics of an examination without printing: the scores of every candidate and the borderline
// regression of every station's grade lines, from which the station editor and the Stations window take
// borderline pass marks.
class TReportGradeStats final : public TOSCEReport
{
public:
    // The examination and the session are not owned; no report system is bound.
    TReportGradeStats(TOSCE* osce, TGlobals& session);

    // Limits the statistics to the station of that number (-1, the start: every station).
    void SetChosenStation(int stationNo);
    // Every step of the last run succeeded: a cancelled scoring style or a step without data leaves it false.
    bool IsValid() const;
    // The scores of each station, in the order of the examination's stations.
    const std::vector<std::unique_ptr<TStationScores>>& Stations() const;

protected:
    void DoExecute() override;
    void GetScoreOptions(TScoreSelectionOptions& options) const override;

private:
    bool FIsValid = false;
};
