#pragma once

#include "reporting/HistogramsReport.h"

// A box-and-whisker chart per station on landscape pages: a box per examiner of how far that examiner's marks lie
// from the station's predicted mark, the examiners in number order.
class TBoxPlotReport final : public THistogramsReport
{
public:
    using THistogramsReport::THistogramsReport;

protected:
    void BeforePrint(TReportCanvas& canvas) override;
    void DoExecute() override;
    void Print(TReportCanvas& canvas) override;
    void GetScoreOptions(TScoreSelectionOptions& options) const override;

private:
    void
    DrawBoxes(TReportCanvas& canvas, const TStationScores& station, const TStringList<TExaminerBoxPlotScores>& boxes);
};
