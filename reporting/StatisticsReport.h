#pragma once

#include "model/ModelDefs.h"
#include "reporting/OSCEReport.h"

class TStatistics;

// The item analysis of an examination on portrait pages: for every station and marking sheet the station's line,
// a line per question and per response (number passed, facility, mean, standard deviation, correlation with the
// total), the station's Cronbach's alpha and standard error of measurement, and at the end the examination's line
// with its own alpha and standard error.
class TStatisticsReport final : public TOSCEReport
{
public:
    using TOSCEReport::TOSCEReport;

    // The sheet's name in a block's title.
    static QString SheetName(TPersonType person);
    // A figure as printed: "%6.2f", a missing one "----".
    static QString Figure(double value);

protected:
    void BeforePrint(TReportCanvas& canvas) override;
    void DoExecute() override;
    void Print(TReportCanvas& canvas) override;
    void GetScoreOptions(TScoreSelectionOptions& options) const override;

private:
    // The sums of a run for the examination's reliability.
    struct TExamSums
    {
        int Parts = 0;
        double Variance = 0;
    };

    void SetColumns(TReportCanvas& canvas) const;
    void PrintColumnHeading(TReportCanvas& canvas, bool exam) const;
    void PrintBlockTitle(TReportCanvas& canvas, const TStationScores& station, const QString& suffix) const;
    void PrintFigures(TReportCanvas& canvas, const TStatistics& stats) const;
    double AxisMean(const TStatistics& stats) const;
    double AxisStdDev(const TStatistics& stats) const;
    void
    PrintReliability(TReportCanvas& canvas, const QString& label, const QString& alpha, const QString& error) const;
    void PrintBlock(TReportCanvas& canvas,
                    TStationScores& station,
                    TPersonType person,
                    const QString& suffix,
                    TExamSums& sums);
    void PrintExam(TReportCanvas& canvas, const TExamSums& sums);

    bool fFirstBlock = true;
};
