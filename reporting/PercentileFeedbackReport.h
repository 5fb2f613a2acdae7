#pragma once

#include <memory>

#include "reporting/OSCEReport.h"

class TFeedbackOptions;

// Percentile feedback for candidates: a page per candidate with the candidate's result at every reported station
// (the columns the feedback options choose: score, maximum, pass mark, performance, station, result, learning
// objectives) and where the candidate stands, station by station and overall, among a comparison group: in the top
// 25 per cent, the middle 50, the lower 25 or the bottom 5, shown as an arrow. The candidates reported on and those
// compared with are each a filter on the candidate table, which is set in turn and restored at the end. One run
// prints all candidates, or one document per candidate. The domain report derives from it.
class TPercentileFeedbackReport : public TOSCEReport
{
public:
    TPercentileFeedbackReport(TOSCE* osce, TReportSystem* reportSystem, TGlobals& session);
    ~TPercentileFeedbackReport() override;

    // Filter texts of the candidate table; empty for every candidate.
    void SetReportCandsFilter(const QString& value);
    void SetCompareCandsFilter(const QString& value);
    void SetShowName(bool value);

    // The band text of the candidate's value (station index and topic index, -1 for none) among the comparison
    // group: the arrow, or with text performance the counts below, equal and above; empty when the comparison
    // group has nobody to place the candidate among (the counts still print).
    QString PercentileBandText(const TReportCand& candidate, int station, int topic) const;

protected:
    // The base's paper and margins, the options of the run read and the Shift key's text performance taken.
    void BeforePrint(TReportCanvas& canvas) override;
    void DoExecute() override;
    void Print(TReportCanvas& canvas) override;
    bool BeforeCandidatePrint(TReportCand& candidate) override;

    // One candidate's page.
    virtual void PrintCandidate(TReportCanvas& canvas, const TReportCand& candidate);
    // The report's title before the options give theirs.
    virtual QString DefaultTitle() const;
    // The report's class name: the station choice's help context.
    virtual QString Purpose() const;
    // The statistics step after both lists were scored (the domain report's means).
    virtual bool RunsStatistics() const;

    // The value a band places: the total, a topic's, a station's or a station topic's score; NaN when missing.
    static float CandidateValue(const TReportCand& candidate, int station, int topic);
    const TFeedbackOptions& FeedbackOptions() const;
    // The bold heading of a candidate's page: the options' candidate text, number and (shown) name.
    void PrintCandidateHeading(TReportCanvas& canvas, const TReportCand& candidate) const;
    // The introduction, the four bands with their sentences and the description.
    void PrintKey(TReportCanvas& canvas) const;
    // The key and extra lines fit on the rest of the page.
    bool KeyFits(const TReportCanvas& canvas, int extraLines) const;
    // Prints a band's text in its font (the arrows' font, or Arial for counts), back to Arial 12 afterwards.
    void PrintBandTab(TReportCanvas& canvas, const QString& text) const;
    // Empty lines until no more than that many are left.
    static void SkipToLinesLeft(TReportCanvas& canvas, int lines);

    std::unique_ptr<TReportCandList> fCompareList;
    QString fCompareCandsFilter;
    QString fReportCandsFilter;
    int fCandCount = 0;
    bool fFirstCand = true;
    bool fShowName = false;
    bool fTextPerformance = false;

private:
    bool ScoreLists();
    void PrintStationRows(TReportCanvas& canvas, const TReportCand& candidate);

    std::unique_ptr<TFeedbackOptions> FFeedbackOptions;
};
