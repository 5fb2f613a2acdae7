#pragma once

#include "reporting/OSCEReport.h"

class TGrade;
struct TGradeAxes;

// "Analysis of Objective versus Subjective Scores": for each grade line of a station with more than one combined
// grade value, a page with the candidates' station scores plotted against the grade given, the fitted regression
// line, the borderline rating and the pass mark it gives (and a custom pass mark beside it), and with individual
// examiners the mean score per grade. Lets staff check a station's borderline-regression pass mark.
class TGradesReport final : public TOSCEReport
{
public:
    using TOSCEReport::TOSCEReport;

    // The pass-mark line of a page: the value the regression gives for a calculated pass mark, else the station's
    // with the regression's value after the rating text.
    static QString PassMarkText(float passMark, float rating, const TGrade& grade, const TGradeAxes& axes);
    static QString RatingText(float rating, const TGradeAxes& axes);

protected:
    void DoExecute() override;
    void Print(TReportCanvas& canvas) override;
    // With the individual examiners offered and the scoring lines in the page header.
    void GetScoreOptions(TScoreSelectionOptions& options) const override;

private:
    // The plot's rectangle on the page and its inches per grade and per score unit.
    struct TPlotArea
    {
        double Left = 0;
        double Top = 0;
        double Right = 0;
        double Bottom = 0;
        double GradeScale = 0;
        double ScoreScale = 0;
    };

    TGradeAxes AxesFor(const TStationScores& station, const TGrade& grade) const;
    void PrintGradePage(TReportCanvas& canvas, const TStationScores& station, const TGrade& grade);
    void PrintGradeTable(TReportCanvas& canvas, const TGrade& grade) const;
    void DrawTicks(TReportCanvas& canvas, const TPlotArea& plot, const TGradeAxes& axes) const;
    void DrawRegression(TReportCanvas& canvas, const TPlotArea& plot, const TGrade& grade, const TGradeAxes& axes);
    void DrawMarker(TReportCanvas& canvas,
                    const TPlotArea& plot,
                    const TGrade& grade,
                    const TGradeAxes& axes,
                    float rating,
                    float passMark,
                    double& labelY) const;
    void DrawPoints(TReportCanvas& canvas,
                    const TPlotArea& plot,
                    const TStationScores& station,
                    const TGrade& grade,
                    const TGradeAxes& axes);

    bool fFirstPage = true;
};
