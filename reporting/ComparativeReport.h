#pragma once

#include "reporting/OSCEReport.h"

class TStatistics;

// "Statistical Analysis" by groups of candidates: the candidates are grouped by their value of one extra field
// (a centre, a course, a cohort), and every station gets a page with each group's count, passes, pass rate, mean
// score and standard deviation beside the station's own, and a bar per group of its mean percentage score. Scores
// are percentages; no scoring-style dialog is shown.
class TComparativeReport final : public TOSCEReport
{
public:
    using TOSCEReport::TOSCEReport;

    // The description of the extra field whose values form the groups.
    QString ReportField() const;
    void SetReportField(const QString& value);
    // The layout chosen in the dialog; every layout prints the same pages.
    int ReportStyle() const;
    void SetReportStyle(int value);

protected:
    bool GetShowScoreSetup() const override;
    // The base's paper and margins, portrait.
    void BeforePrint(TReportCanvas& canvas) override;
    void DoExecute() override;
    void Print(TReportCanvas& canvas) override;
    void GetScoreOptions(TScoreSelectionOptions& options) const override;

private:
    // The position of the last extra field of the client definition with the report field's description; -1 when
    // there is none.
    int FieldIndex() const;
    bool Reported(const TStationScores& station) const;
    void GroupCandidates(int fieldIndex);
    void PrintStation(TReportCanvas& canvas, TStationScores& station);
    void PrintFigures(TReportCanvas& canvas, const QString& key, TStatistics& stats) const;
    void PrintBar(TReportCanvas& canvas, const QString& key, const TStatistics& stats) const;

    QString fReportField;
    int fReportStyle = 0;
    bool fFirstStation = true;
};
