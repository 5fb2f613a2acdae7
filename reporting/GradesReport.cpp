/*
 * Prints a page for each grade line of the reported stations, with the pass mark, an optional
 * table of mean scores and a scatter plot of score against grade. DoExecute loads the stations,
 * lets one be chosen and prepares the run before printing; Print then walks the stations and their
 * grade lines. PrintGradePage works out the axes and plot area once per page and hands them to the
 * drawing methods, so that ticks, line, markers and points share one scale. Those methods also
 * rely on the pen and brush set before they are called.
 */
#include "reporting/GradesReport.h"

#include <cmath>

#include <QScopeGuard>
#include <QtNumeric>

#include "platform/reportcanvas/ReportCanvas.h"
#include "foundation/CommaText.h"
#include "foundation/NumberFormat.h"
#include "foundation/Rounding.h"
#include "model/Globals.h"
#include "model/ModelNames.h"
#include "model/OSCE.h"
#include "model/OSCEStation.h"
#include "model/OSCEStationDetail.h"
#include "model/StationScoreFigures.h"
#include "reporting/FeedbackStations.h"
#include "reporting/GradePlot.h"
#include "reporting/ReportStationChoice.h"
#include "reporting/StationScores.h"

namespace
{
    const TCanvasPen SolidPen {qRgb(0, 0, 0), cpsSolid};
    const TCanvasPen DottedPen {qRgb(0, 0, 0), cpsDot};
    constexpr double PointRadius = 0.05;

    // The format must hold exactly one floating-point conversion, since the value is passed as a
    // variable argument.
    QString Fixed(const char* format, double value)
    {
        return QString::asprintf(format, value);
    }
} // namespace

// A default rating may be NaN, so the text shows the effective one, half the grade range, in its
// place.
QString TGradesReport::RatingText(float rating, const TGradeAxes& axes)
{
    return IsDefaultRating(rating, axes)
               ? Fixed("for default borderline rating of %3.2f", EffectiveRating(rating, axes))
               : Fixed("for borderline rating of %3.2f", rating);
}

QString TGradesReport::PassMarkText(float passMark, float rating, const TGrade& grade, const TGradeAxes& axes)
{
    // Passing NaN as the pass mark makes PassMarkValue return the regression's value whatever mark
    // the station holds.
    const float calculated = PassMarkValue(qQNaN(), rating, grade.fAlpha, grade.fBeta, axes);
    if (IsCalculatedPassMark(passMark, rating, grade.fAlpha, grade.fBeta, axes)) {
        return QStringLiteral("Pass Mark: %1 (%2)").arg(Fixed("%3.2f", calculated), RatingText(rating, axes));
    }
    // A custom mark is shown with the calculated one beside it. With alpha 2, beta 5, a rating of
    // 3 on a grade axis of 0 to 4 and a mark of 15, this reads "Pass Mark: 15.00 (for borderline
    // rating of 3.00: 17.00)".
    return QStringLiteral("Pass Mark: %1 (%2: %3)")
        .arg(Fixed("%3.2f", passMark), RatingText(rating, axes), Fixed("%3.2f", calculated));
}

void TGradesReport::GetScoreOptions(TScoreSelectionOptions& options) const
{
    TOSCEReport::GetScoreOptions(options);
    options.Include(ssoShowIndividualExaminer);
    options.Include(ssoShowScoreHeader);
    options.Include(ssoShowExaminerHeader);
}

void TGradesReport::DoExecute()
{
    // Set before the station choice, whose caption is built from it.
    fTitle = QStringLiteral("Analysis of Objective versus Subjective Scores");
    // -1 stands for all stations in IsFeedbackStation; it is set again here so that a choice from
    // an earlier run does not carry over.
    fChosenStation = -1;
    // Runs on every way out, including a failed load, a refused choice and an exception, so
    // neither list outlives the run.
    const auto release = qScopeGuard([this] {
        FreeCandList(fCandList);
        fLocalStationList.clear();
    });
    // The order matters: the choice needs the loaded stations, and fOSCE must be tested before it
    // is dereferenced. The first step that fails ends the run with nothing printed.
    if (!LoadStationList() || fOSCE == nullptr
        || !ChooseReportStation(*fOSCE,
                                fLocalStationList,
                                QStringLiteral("Print ") + fTitle,
                                QStringLiteral("TGradesReport"),
                                fChosenStation)
        || !PrepareRun()) {
        return;
    }
    PrintReport({.AllowOrientationChange = false, .PerCandidate = false});
}

void TGradesReport::Print(TReportCanvas& canvas)
{
    // Set for each printing, so that the first page never starts with a page break, even when the
    // report is printed again.
    fFirstPage = true;
    for (const auto& station : fStationList) {
        // A station with fewer than two total grade scores gets no page, as there is no spread to
        // plot.
        if (!IsFeedbackStation(*station, fScoreSelection.fIncludeTest, fChosenStation)
            || station->fGradeScore[static_cast<std::size_t>(ptTotal)].size() <= 1) {
            continue;
        }
        for (int index = 0; index < station->fGrades.Count(); ++index) {
            PrintGradePage(canvas, *station, *station->fGrades.Items(index));
        }
    }
}

// The score axis starts at 0 unless the raw or capped branch sets a low end. Without a station
// both grade ends stay 0, and rounding keeps them there; PrintGradePage allows for such an empty
// range.
TGradeAxes TGradesReport::AxesFor(const TStationScores& station, const TGrade& grade) const
{
    const TExamSettings& settings = fSession.ExamSettings();
    TGradeAxes axes;
    const TScoreAxis axis = fScoreSelection.fScoreAxis;
    switch (axis) {
    case saPercent:
    case saCappedPercent:
        axes.ScoreHigh = station.fWeightedScore;
        break;
    case saCount:
        axes.ScoreHigh = static_cast<float>(station.GetMaxQuestionCount());
        break;
    default:
        // Any other axis takes the raw axis's range.
        if (!fScoreSelection.fIndividualExaminer && settings.MultipleExaminers && settings.ExaminerAction == maAdd) {
            // When examiners' scores are added and not shown individually, the range comes from
            // the station's statistics figures instead of its plain score fields. In both branches
            // the capped axis ends at the maximum score and the other axes at the highest.
            axes.ScoreLow = station.GetStatsLowScore();
            axes.ScoreHigh = axis == saCapped ? station.GetStatsMaxScore() : station.GetStatsHighScore();
        } else {
            axes.ScoreLow = station.fLowestScore;
            axes.ScoreHigh = axis == saCapped ? station.fMaxScore : station.fHighestScore;
        }
        break;
    }
    if (station.fStation) {
        axes.GradeHigh = HighestGrade(*station.fStation, grade.fItemNo, grade.fResponseNo);
        axes.GradeLow = LowestGrade(*station.fStation, grade.fItemNo, grade.fResponseNo);
    }
    // Whole-number ends let DrawTicks move in whole grades and scores from one end of an axis to
    // the other.
    return RoundGradeAxes(axes);
}

void TGradesReport::PrintGradePage(TReportCanvas& canvas, const TStationScores& station, const TGrade& grade)
{
    if (!fFirstPage) {
        canvas.NewPage();
    }
    fFirstPage = false;
    const TGradeAxes axes = AxesFor(station, grade);
    // Without a station the rating is NaN, which every later step reads as the default rating.
    const float rating = station.fStation ? station.fStation->ScoreDetail().fBorderlineRating : qQNaN();
    const QString shortTitle = station.fStation ? station.fStation->StationDetail().fShortTitle : QString();
    const QString title = station.fStation ? station.fStation->Header().fTitle : QString();

    canvas.SetFont(DefaultReportFont, 12);
    canvas.SetBold(true);
    canvas.PrintLeft(fSession.ExamSettings().StationLabel + QStringLiteral(": ") + shortTitle + QStringLiteral(" - ")
                         + title,
                     canvas.LeftMargin());
    canvas.NewLine();
    canvas.PrintLeft(QStringLiteral("Highest Score: ") + FormatFloatText(axes.ScoreHigh, 4), canvas.LeftMargin());
    canvas.NewLine();
    canvas.PrintLeft(PassMarkText(station.fPassMark, rating, grade, axes), canvas.LeftMargin());
    canvas.NewLine();
    canvas.NewLine();
    if (fScoreSelection.fIndividualExaminer) {
        PrintGradeTable(canvas, grade);
    }

    canvas.NewLine();
    // The area takes what is left of the page below the text. The half inch at the left leaves
    // room for the score labels, the one at the bottom for the grade labels and the axis title.
    TPlotArea plot;
    plot.Top = canvas.YPos() + 0.25;
    plot.Bottom = canvas.PageHeight() - canvas.BottomMargin() - 0.5;
    plot.Left = canvas.LeftMargin() + 0.5;
    plot.Right = canvas.PageWidth() - canvas.RightMargin() - 0.25;
    const double gradeRange = std::fabs(axes.GradeHigh - axes.GradeLow);
    const double scoreRange = std::fabs(axes.ScoreHigh - axes.ScoreLow);
    // The scales are inches per grade and per score: 6 inches for grades 1 to 5 give 1.5 each. An
    // empty range would divide by zero, so the whole width or height then counts as one unit. The
    // ranges are absolute, so a falling grade scale also gets a positive scale.
    plot.GradeScale = gradeRange > 0 ? (plot.Right - plot.Left) / gradeRange : plot.Right - plot.Left;
    plot.ScoreScale = scoreRange > 0 ? (plot.Bottom - plot.Top) / scoreRange : plot.Bottom - plot.Top;

    constexpr double tickLength = 0.1;
    canvas.SetBold(true);
    canvas.PrintRight(QStringLiteral("Score"), plot.Left);
    canvas.SetYPos(plot.Bottom + 2 * tickLength + canvas.LineHeight());
    canvas.PrintCenter(QStringLiteral("Grade"), (plot.Left + plot.Right) / 2);
    canvas.SetFont(DefaultReportFont, 10);
    canvas.SetBold(false);
    canvas.SetPen(SolidPen);
    // The frame stays open: only the points are filled.
    canvas.SetBrush(TCanvasBrush {qRgb(0, 0, 0), cbsClear});
    canvas.Rectangle(plot.Left, plot.Top, plot.Right, plot.Bottom);
    // Stays in force until DrawPoints, whose circles are filled with it.
    canvas.SetBrush(TCanvasBrush {qRgb(0, 0, 0), cbsSolid});

    DrawTicks(canvas, plot, axes);
    DrawRegression(canvas, plot, grade, axes);

    canvas.SetPen(DottedPen);
    // Carries the height of the first marker's label to the second call. It starts at 0, which
    // lies above the plot.
    double labelY = 0;
    // A custom pass mark gets a marker of its own; the call after it passes NaN and so marks the
    // calculated value in either case.
    if (!IsCalculatedPassMark(station.fPassMark, rating, grade.fAlpha, grade.fBeta, axes)) {
        DrawMarker(canvas, plot, grade, axes, rating, station.fPassMark, labelY);
    }
    DrawMarker(canvas, plot, grade, axes, rating, qQNaN(), labelY);

    // The markers were drawn dotted; without this the outlines of the points would be dotted too.
    canvas.SetPen(SolidPen);
    DrawPoints(canvas, plot, station, grade, axes);
}

void TGradesReport::PrintGradeTable(TReportCanvas& canvas, const TGrade& grade) const
{
    canvas.ClearTabs();
    canvas.SetTab(canvas.LeftMargin() + 0.5, pjLeft, 2);
    canvas.SetTab(TReportCanvas::TabNext, pjRight, 1);
    canvas.SetTab(TReportCanvas::TabNext, pjRight, 1.25);
    canvas.SetTab(TReportCanvas::TabNext, pjRight, 1);
    for (const QString& heading :
         {QStringLiteral("Grade"), QStringLiteral("Value"), QStringLiteral("Mean Score"), QStringLiteral("Count")}) {
        canvas.PrintTab(heading);
    }
    canvas.NewLine();
    canvas.SetBold(false);
    const QStringList names = SplitCommaText(grade.fGradeText);
    const QStringList values = SplitCommaText(grade.fScoreText);
    // Names and values are paired by position, the names deciding the number of rows. value(k)
    // gives an empty text, not an invalid access, when the values run out.
    for (qsizetype k = 0; k < names.size(); ++k) {
        const QString value = values.value(k);
        const double number = FixedNumberFormat().toDouble(value);
        double sum = 0;
        int count = 0;
        for (int p = 0; p < grade.fScorePoints.Count(); ++p) {
            const TScorePoint& point = *grade.fScorePoints.Items(p);
            // Grades of points may be fractions, so each is rounded to the nearest whole grade,
            // halves to the even one: 2.5 counts under 2 and 3.5 under 4.
            if (static_cast<double>(RoundHalfEvenToInt(point.Grade)) == number) {
                // A point stands for Count results, so the mean is weighted: a score of 10 three
                // times and 14 once gives 44 / 4 = 11.00.
                sum += static_cast<double>(point.Score) * point.Count;
                count += point.Count;
            }
        }
        canvas.PrintTab(names[k]);
        canvas.PrintTab(value);
        // A grade without points shows dashes, which also avoids dividing by zero.
        canvas.PrintTab(count > 0 ? Fixed("%3.2f", sum / count) : QStringLiteral("---"));
        canvas.PrintTab(QString::number(count));
        canvas.NewLine();
    }
    canvas.ClearTabs();
}

void TGradesReport::DrawTicks(TReportCanvas& canvas, const TPlotArea& plot, const TGradeAxes& axes) const
{
    constexpr double tickLength = 0.1;
    const double lineHeight = canvas.LineHeight();
    const int step = ScoreTickStep(plot.ScoreScale);
    // Score ticks run down from the high end, so with a step above 1 the labels count from
    // ScoreHigh and need not be multiples of the step.
    double y = plot.Top;
    double value = axes.ScoreHigh;
    // Stops within half a step of the bottom, where the low end gets its own label. With a step of
    // 5 down to 0, a top of 23 still labels 3, but a top of 22 leaves out 2, which would crowd the
    // 0.
    while (plot.Bottom - plot.ScoreScale * step / 2 > y) {
        canvas.SetYPos(y + lineHeight / 4);
        canvas.PrintRight(Fixed("%6.1f", value), plot.Left - tickLength);
        canvas.Line(plot.Left - tickLength, y, plot.Right, y);
        y += plot.ScoreScale * step;
        value -= step;
    }
    canvas.SetYPos(plot.Bottom + lineHeight / 4);
    canvas.PrintRight(Fixed("%6.1f", axes.ScoreLow), plot.Left - tickLength);
    canvas.Line(plot.Left - tickLength, plot.Bottom, plot.Left, plot.Bottom);

    canvas.SetYPos(plot.Bottom + tickLength + lineHeight / 2);
    // On a falling scale the labels count down from left to right.
    const double direction = axes.GradeHigh >= axes.GradeLow ? 1 : -1;
    double x = plot.Left;
    double grade = axes.GradeLow;
    // Stops half a grade before the right edge, which is labelled after the loop. This also keeps
    // rounding errors added up in x from drawing the last grade twice: for 1 to 5 the loop draws 1
    // to 4.
    while (plot.Right - plot.GradeScale / 2 > x) {
        canvas.PrintCenter(Fixed("%2.1f", grade), x);
        canvas.Line(x, plot.Top, x, plot.Bottom + tickLength);
        x += plot.GradeScale;
        grade += direction;
    }
    canvas.PrintCenter(Fixed("%2.1f", axes.GradeHigh), plot.Right);
    canvas.Line(plot.Right, plot.Top, plot.Right, plot.Bottom + tickLength);
}

void TGradesReport::DrawRegression(TReportCanvas& canvas,
                                   const TPlotArea& plot,
                                   const TGrade& grade,
                                   const TGradeAxes& axes)
{
    // Turns a point in grade and score units into a place on the page. Heights on the page grow
    // downwards, so the score is taken off the bottom edge.
    const auto at = [&](const TGradePoint& point) {
        return std::pair {plot.Left + (point.Grade - axes.GradeLow) * plot.GradeScale,
                          plot.Bottom - (point.Score - axes.ScoreLow) * plot.ScoreScale};
    };
    // The line needs only its two ends. RegressionPoint slides an end that leaves the score axis
    // along the line, so the slope drawn stays true.
    const auto [x1, y1] = at(RegressionPoint(axes.GradeLow, grade.fAlpha, grade.fBeta, axes));
    const auto [x2, y2] = at(RegressionPoint(axes.GradeHigh, grade.fAlpha, grade.fBeta, axes));
    canvas.Line(x1, y1, x2, y2);
    // In debug mode the line is also drawn dotted without clipping, to show where the regression
    // runs beyond the axes. The solid pen is put back for what follows.
    if (fDebug) {
        const auto unclipped = [&](float g) { return TGradePoint {g, grade.fAlpha + grade.fBeta * g}; };
        const auto [u1, v1] = at(unclipped(axes.GradeLow));
        const auto [u2, v2] = at(unclipped(axes.GradeHigh));
        canvas.SetPen(DottedPen);
        canvas.Line(u1, v1, u2, v2);
        canvas.SetPen(SolidPen);
    }
}

// Draws a pass mark as two lines, up from the grade axis and across to the score axis, with its
// value and origin as the label. A NaN pass mark asks for the calculated one.
void TGradesReport::DrawMarker(TReportCanvas& canvas,
                               const TPlotArea& plot,
                               const TGrade& grade,
                               const TGradeAxes& axes,
                               float rating,
                               float passMark,
                               double& labelY) const
{
    QString label = IsDefaultRating(rating, axes) ? QStringLiteral("calculated") : QStringLiteral("custom rating");
    const float used = EffectiveRating(rating, axes);
    double x = plot.Left + (used - axes.GradeLow) * plot.GradeScale;
    float value = passMark;
    if (IsCalculatedPassMark(passMark, rating, grade.fAlpha, grade.fBeta, axes)) {
        // The calculated mark lies on the regression line at the rating used, so its corner
        // touches that line.
        value = grade.fAlpha + grade.fBeta * used;
    } else {
        label = QStringLiteral("custom pass mark");
        // A custom mark belongs to no rating, so its line crosses the whole plot from the right
        // edge.
        x = plot.Right;
    }
    const double y = plot.Bottom - (value - axes.ScoreLow) * plot.ScoreScale;
    canvas.Line(x, plot.Bottom, x, y);
    canvas.Line(x, y, plot.Left, y);

    const double lineHeight = canvas.LineHeight();
    double textY = y - lineHeight / 8;
    // Two labels at nearly the same height are set a line apart.
    if (std::fabs(textY - labelY) < lineHeight) {
        // Moves the label away from the earlier one, so the gap only grows. With a line height of
        // 0.2 and the earlier label at 3.0, 3.1 becomes 3.3 and 2.9 becomes 2.7.
        textY += textY < labelY ? -lineHeight : lineHeight;
    }
    labelY = textY;
    canvas.PrintXY(plot.Left + canvas.TextWidth(QStringLiteral("M")) / 8,
                   textY,
                   QString::asprintf("%6.2f (%s)", static_cast<double>(value), qPrintable(label)));
}

void TGradesReport::DrawPoints(TReportCanvas& canvas,
                               const TPlotArea& plot,
                               const TStationScores& station,
                               const TGrade& grade,
                               const TGradeAxes& axes)
{
    canvas.SetFont(DefaultReportFont, 9);
    canvas.SetBold(true);
    const QString shortTitle = station.fStation ? station.fStation->StationDetail().fShortTitle : QString();
    for (int p = 0; p < grade.fScorePoints.Count(); ++p) {
        const TScorePoint& point = *grade.fScorePoints.Items(p);
        // The absolute distance from the low end places points to the right on a falling scale
        // too: from 5 down to 1, grade 3 lies two units in.
        const double x = plot.Left + std::fabs(point.Grade - axes.GradeLow) * plot.GradeScale;
        const double y = plot.Bottom - (point.Score - axes.ScoreLow) * plot.ScoreScale;
        canvas.Ellipse(x - PointRadius, y - PointRadius, x + PointRadius, y + PointRadius);
        // Results with the same grade and score share one circle, so the number beside it tells
        // how many it stands for.
        canvas.PrintXY(x + 0.1, y + 0.05, QString::number(point.Count));
        if (fDebug) {
            fDebugLog << QString::asprintf(
                "%s: Person: %s, Item: %d, Response: %d, Score %6.2f, Grade: %6.2f, Count: %d",
                qPrintable(shortTitle),
                qPrintable(PersonTypeNames[static_cast<std::size_t>(grade.fPerson)]),
                grade.fItemNo,
                grade.fResponseNo,
                static_cast<double>(point.Score),
                static_cast<double>(point.Grade),
                point.Count);
        }
    }
    canvas.SetBold(false);
}
