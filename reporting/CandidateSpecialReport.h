#pragma once

#include <vector>

#include "reporting/CandidateFeedbackReport.h"

// The special feedback report: for every candidate who reached the threshold at some reported station, a page with
// the station results and a chart of how often each special area of the sheet was marked for the candidate; after
// all candidates of a run over all, a summary of how many candidates had each special marked at each station.
// Station scores are raw scores.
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
