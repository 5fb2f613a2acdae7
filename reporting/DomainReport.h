#pragma once

#include "reporting/PercentileFeedbackReport.h"

class TTopicList;

// Domain feedback on landscape pages: each candidate's marks per topic (domain, learning objective) of the
// examination, overall or per station, beside the comparison group's mean mark, the maximum mark and the
// candidate's percentile band; then the candidate's overall mark and result, and the key. Which of these show comes
// from the session's domain options.
class TDomainReport final : public TPercentileFeedbackReport
{
public:
    using TPercentileFeedbackReport::TPercentileFeedbackReport;

protected:
    // The percentile report's, then landscape.
    void BeforePrint(TReportCanvas& canvas) override;
    // No axis counting passed questions.
    void GetScoreOptions(TScoreSelectionOptions& options) const override;
    // The base's statistics, then the comparison group's topic sums overall and per station.
    bool CalculateStatistics() override;
    void PrintCandidate(TReportCanvas& canvas, const TReportCand& candidate) override;
    QString DefaultTitle() const override;
    QString Purpose() const override;
    bool RunsStatistics() const override;

private:
    // The columns; the flag keeps the fourth column whatever the maximum's option.
    void SetColumns(TReportCanvas& canvas, bool fourthColumn) const;
    void PrintSection(TReportCanvas& canvas, const TReportCand& candidate, int section, bool split);
    void PrintTotals(TReportCanvas& canvas, const TReportCand& candidate);
    // A mark as the axis prints it: raw, or as a percentage of the maximum.
    QString Mark(float score, float maximum) const;
    bool RawAxis() const;
};
