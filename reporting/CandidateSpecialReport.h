#pragma once

#include <vector>

#include "reporting/CandidateFeedbackReport.h"

// Feedback on the special boxes of the sheets: a page per candidate whose raw score reached the threshold at a reported
// station, with the station results and a bar per special box counting the stations where it was marked; a run ends
// with a summary page counting, per station and special box, the candidates who had it marked.
class TCandidateSpecialReport final : public TCandidateFeedbackReport
{
public:
    using TCandidateFeedbackReport::TCandidateFeedbackReport;

protected:
    // Raw scores, whatever axis the user chose last.
    bool SetupScoring() override;
    void Print(TReportCanvas& canvas) override;
    // The feedback report's options without the score axis choice.
    void GetScoreOptions(TScoreSelectionOptions& options) const override;
    void PrintCandidate(TReportCanvas& canvas, const TReportCand& candidate) override;
    void PrintSummaryPage(TReportCanvas& canvas) override;
    // A reported station with a raw score of at least the threshold, or without a score.
    bool ReportRequired(const TReportCand& candidate) const override;
    bool CandidateSubtitles() const override;
    QString Purpose() const override;

private:
    // The candidate's marked special areas at the reported stations, per area of the sheet definition, each mark
    // also counted at the station's special (whose response count then holds the candidates who had it marked).
    // Specials past the sheet's areas count at their station only.
    std::vector<int> CountSpecials(const TReportCand& candidate);
    void PrintStationRow(TReportCanvas& canvas, const TStationScores& definition, const TStationScores* scores);
    void PrintChart(TReportCanvas& canvas, const std::vector<int>& counts);
    void PrintCentredLines(TReportCanvas& canvas, const QStringList& lines);
};
