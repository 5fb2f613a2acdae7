#pragma once

#include <memory>

#include "reporting/OSCEReport.h"

class TFeedbackOptions;
class TMemoBuffer;

// The narrative feedback for candidates: per attended candidate a profile page with the percentage score at every
// reported station as a bar against the mean of all candidates, then (unless only the summary is asked for) a page
// per station with its overview and the positive or negative feedback of every item and response, chosen by
// whether the candidate passed it. One run prints all candidates, or one document per candidate. The special
// feedback report derives from it and replaces the candidate's pages and the closing page.
class TCandidateFeedbackReport : public TOSCEReport
{
public:
    TCandidateFeedbackReport(TOSCE* osce, TReportSystem* reportSystem, TGlobals& session);
    ~TCandidateFeedbackReport() override;

    // Only each candidate's first page ("Print Summary Only").
    bool FirstSheetOnly() const;
    void SetFirstSheetOnly(bool value);
    // The candidate's name beside the number in the subtitle.
    bool ShowName() const;
    void SetShowName(bool value);
    // The special report's threshold.
    int SpecialCount() const;
    void SetSpecialCount(int value);

    // Where a percentage stands on the profile's scale (inches from the page's left edge): the bars start at 0%
    // and end here, the mean's tick is centred here. Scores above 110% stand at 110%.
    static double ProfileX(float percent);

protected:
    // The base's paper and margins, portrait.
    void BeforePrint(TReportCanvas& canvas) override;
    void DoExecute() override;
    void Print(TReportCanvas& canvas) override;
    // Station scores are percentages.
    void GetScoreOptions(TScoreSelectionOptions& options) const override;
    // A document is made for a candidate whose report is required, with the status and the subtitle set.
    bool BeforeCandidatePrint(TReportCand& candidate) override;

    // One candidate's pages; the candidate is at that index of the report's candidate list.
    virtual void PrintCandidate(TReportCanvas& canvas, const TReportCand& candidate);
    // After all candidates of a run over all of them.
    virtual void PrintSummaryPage(TReportCanvas& canvas);
    // Whether the candidate gets pages (always, here).
    virtual bool ReportRequired(const TReportCand& candidate) const;
    // The subtitle names the candidate of the page.
    virtual bool CandidateSubtitles() const;
    // The report's class name: the station choice's help context.
    virtual QString Purpose() const;

    // Whether the station of the report's station list is reported (see IsFeedbackStation).
    bool IsReported(const TStationScores& station) const;
    // The candidate label, " No: " and the number, with " - " and the name when ShowName.
    QString CandidateTitle(const TReportCand& candidate) const;
    // The feedback options of the run, read once the print set-up was confirmed.
    const TFeedbackOptions& FeedbackOptions() const;
    // The station's own title and short title (empty without a definition).
    static QString StationTitle(const TStationScores& station);
    static QString StationShortTitle(const TStationScores& station);

    // The next candidate printed is the first of the run (no page break before it).
    bool fFirstCand = true;
    bool fFirstSheetOnly = false;
    bool fShowName = false;
    int fSpecialCount = 0;

private:
    void PrintProfilePage(TReportCanvas& canvas, const TReportCand& candidate);
    void PrintStationPages(TReportCanvas& canvas, const TReportCand& candidate, std::size_t index);
    void PrintRatings(TReportCanvas& canvas,
                      TMemoBuffer& memo,
                      const TStationScores& definition,
                      const TStationScores& scores);
    void SetReportFont(TReportCanvas& canvas) const;

    std::unique_ptr<TFeedbackOptions> FFeedbackOptions;
};
