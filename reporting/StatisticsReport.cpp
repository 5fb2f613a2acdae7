/*
 * Prints the statistical analysis in portrait: a block for each shown station and sheet, with rows
 * for its items and their responses, and a closing row for the examination. DoExecute settles the
 * station choice and prepares the run before PrintReport; Print then walks through the stations
 * and sheets. PrintBlock adds to a TExamSums as it goes, and PrintExam needs the finished sums for
 * the reliability of the whole examination. The rows of figures share the tabs of SetColumns, so
 * cells must be printed in column order, empty ones included.
 */
#include "reporting/StatisticsReport.h"

#include <cmath>
#include <utility>

#include <QScopeGuard>
#include <QtNumeric>

#include "platform/reportcanvas/ReportCanvas.h"
#include "model/ClientDef.h"
#include "model/Globals.h"
#include "model/OSCE.h"
#include "model/OSCEStation.h"
#include "model/RichTextTools.h"
#include "reporting/ReportCandList.h"
#include "reporting/ReportStationChoice.h"
#include "reporting/StationScores.h"

namespace
{
    const QString NoFigure = QStringLiteral("----");
    constexpr double StatisticsCellMargin = 0.01;
    constexpr int TextLineLength = 40;
    constexpr double TitleLeft = 0.75;
    constexpr double TitleRight = 7.5;

    struct TColumn
    {
        double Width;
        TPrintJustify Justify;
    };

    // The first two columns are 4.0 wide together, the same as the label tab in PrintReliability,
    // which puts the reliability values under the third column.
    constexpr TColumn Columns[] = {
        {0.75, pjLeft},
        {3.25, pjLeft},
        {0.75, pjRight},
        {0.75, pjRight},
        {0.75, pjRight},
        {0.75, pjRight},
        {0.75, pjRight},
    };

    QString FirstLine(const QByteArray& text)
    {
        return GetTextLine(text, TextLineLength, TTextLineOptions {tloTabsToSpaces});
    }
} // namespace

// The statistics export writes these names into its file as well, so a change here also changes
// that output. Values without a case of their own, ptAll among them, give "All".
QString TStatisticsReport::SheetName(TPersonType person)
{
    switch (person) {
    case ptCandidate:
        return QStringLiteral("Candidate");
    case ptExaminer:
        return QStringLiteral("Examiner");
    case ptRolePlayer:
        return QStringLiteral("Role Player");
    case ptTotal:
        return QStringLiteral("Other");
    default:
        return QStringLiteral("All");
    }
}

// Two decimals, padded to six characters: 7.5 becomes "  7.50". NaN, the mark of a result that
// could not be computed, becomes dashes.
QString TStatisticsReport::Figure(double value)
{
    return std::isnan(value) ? NoFigure : QString::asprintf("%6.2f", value);
}

void TStatisticsReport::BeforePrint(TReportCanvas& canvas)
{
    // The base class goes first, so that portrait holds whatever orientation it sets.
    TOSCEReport::BeforePrint(canvas);
    canvas.SetOrientation(roPortrait);
}

void TStatisticsReport::GetScoreOptions(TScoreSelectionOptions& options) const
{
    TOSCEReport::GetScoreOptions(options);
    options.Include(ssoShowScoreHeader);
    options.Include(ssoShowExaminerHeader);
    options.Exclude(ssoShowCountQuestionsPassed);
    options.Exclude(ssoShowScoreQuestionsPassed);
}

void TStatisticsReport::DoExecute()
{
    fTitle = QStringLiteral("Statistical Analysis");
    fChosenStation = -1;
    // Set up before anything is loaded, so that both lists are released on every way out, after
    // printing as well.
    const auto release = qScopeGuard([this] {
        FreeCandList(fCandList);
        fLocalStationList.clear();
    });
    if (!LoadStationList() || fOSCE == nullptr) {
        return;
    }
    // fChosenStation was set to -1 above; if it is still negative after the choice, Print adds the
    // examination's row.
    if (!ChooseReportStation(*fOSCE,
                             fLocalStationList,
                             QStringLiteral("Print ") + fTitle,
                             QStringLiteral("TStatisticsReport"),
                             fChosenStation)) {
        return;
    }
    if (!PrepareRun()) {
        return;
    }
    PrintReport({.AllowOrientationChange = false, .PerCandidate = false});
}

// Any axis other than raw or capped falls to the percentage figure. AxisStdDev follows the same
// rule, so the two always describe the same scale.
double TStatisticsReport::AxisMean(const TStatistics& stats) const
{
    const TScoreAxis axis = fScoreSelection.fScoreAxis;
    return axis == saRaw || axis == saCapped ? stats.fMean : stats.fPCMean;
}

double TStatisticsReport::AxisStdDev(const TStatistics& stats) const
{
    const TScoreAxis axis = fScoreSelection.fScoreAxis;
    return axis == saRaw || axis == saCapped ? stats.fStdDev : stats.fPCStdDev;
}

void TStatisticsReport::SetColumns(TReportCanvas& canvas) const
{
    canvas.ClearTabs();
    double x = canvas.LeftMargin();
    for (const TColumn& column : Columns) {
        canvas.SetTab(x, column.Justify, column.Width, StatisticsCellMargin);
        x += column.Width;
    }
}

void TStatisticsReport::PrintColumnHeading(TReportCanvas& canvas, bool exam) const
{
    const QString question = exam ? QString() : fSession.ExamSettings().QuestionLabel;
    canvas.SetTabShade(0);
    canvas.SetPen(TCanvasPen {});
    canvas.SetFont(DefaultReportFont, 12);
    SetColumns(canvas);
    canvas.NewLine();
    canvas.SetBold(true);
    const QString line1[] = {question,
                             QString(),
                             QStringLiteral("Number"),
                             QString(),
                             QStringLiteral("Mean"),
                             QStringLiteral("Std."),
                             exam ? QString() : QStringLiteral("Corr.")};
    const QString line2[] = {exam ? QString() : QStringLiteral("Number"),
                             QStringLiteral("Title"),
                             QStringLiteral("Passed"),
                             QStringLiteral("Facility"),
                             QStringLiteral("Score"),
                             QStringLiteral("Dev."),
                             QStringLiteral("Coeff.")};
    // Empty texts are printed too, because each PrintTab call moves on one tab and the next
    // heading would otherwise land in the wrong column.
    for (const QString& text : line1) {
        canvas.PrintTab(text);
    }
    canvas.NewLine();
    for (const QString& text : line2) {
        canvas.PrintTab(text);
    }
    canvas.NewLine();
    canvas.SetBold(false);
}

void TStatisticsReport::PrintBlockTitle(TReportCanvas& canvas,
                                        const TStationScores& station,
                                        const QString& suffix) const
{
    canvas.SetFont(DefaultReportFont, 12);
    canvas.SetBold(true);
    canvas.PrintCenter(fSession.ExamSettings().StationLabel + QStringLiteral(" Number ")
                           + QString::number(station.fStationNo) + suffix,
                       canvas.PageWidth() / 2);
    canvas.NewLine();
    // A station without fStation gives an empty title, but its line is still used, so the layout
    // below does not shift.
    const QString title = station.fStation ? station.fStation->Header().fTitle : QString();
    canvas.PrintCenter(title, (TitleLeft + TitleRight) / 2);
    canvas.NewLine();
}

// Fills the five figure columns of a row whose first two cells the caller has printed; Calculate
// must have run before. The counts are tested here because NaN alone is not enough: with no
// candidates Calculate leaves fFacility at 0, which would print as a real figure. Deviation and
// correlation need two candidates, as the sample deviation divides by n - 1.
void TStatisticsReport::PrintFigures(TReportCanvas& canvas, const TStatistics& stats) const
{
    canvas.PrintTab(QString::number(stats.fNoPassed));
    if (stats.fNoOfCands < 1) {
        canvas.PrintTab(NoFigure);
        canvas.PrintTab(NoFigure);
        return;
    }
    canvas.PrintTab(Figure(stats.fFacility));
    canvas.PrintTab(Figure(AxisMean(stats)));
    if (stats.fNoOfCands < 2) {
        canvas.PrintTab(NoFigure);
        canvas.PrintTab(NoFigure);
        return;
    }
    canvas.PrintTab(Figure(AxisStdDev(stats)));
    canvas.PrintTab(Figure(stats.fCorrCoeff));
}

void TStatisticsReport::PrintReliability(TReportCanvas& canvas,
                                         const QString& label,
                                         const QString& alpha,
                                         const QString& error) const
{
    canvas.ClearTabs();
    canvas.SetTab(canvas.LeftMargin(), pjRight, 4.0, StatisticsCellMargin);
    canvas.SetTab(TReportCanvas::TabNext, pjRight, 0.75, StatisticsCellMargin);
    for (const auto& [text, value] :
         {std::pair {label, alpha}, std::pair {QStringLiteral("Standard Error of Measurement"), error}}) {
        canvas.SetBold(true);
        canvas.PrintTab(text);
        canvas.SetBold(false);
        canvas.PrintTab(value);
        canvas.NewLine();
    }
}

void TStatisticsReport::PrintBlock(TReportCanvas& canvas,
                                   TStationScores& station,
                                   TPersonType person,
                                   const QString& suffix,
                                   TExamSums& sums)
{
    // Also repeated when an item moves to a new page, so that continued rows keep their title and
    // column headings.
    const auto heading = [&] {
        PrintBlockTitle(canvas, station, suffix);
        PrintColumnHeading(canvas, false);
        canvas.NewLine();
    };
    // The first block prints on the page already open; a page break here would leave an empty page
    // in front.
    if (!fFirstBlock) {
        canvas.NewPage();
    }
    fFirstBlock = false;
    heading();

    TStatistics& stationStats = station.fStationStats;
    stationStats.Calculate();
    ++sums.Parts;
    SetColumns(canvas);
    // The empty cell skips the item number, so that the station's title stands in the title
    // column.
    canvas.PrintTab();
    canvas.PrintTab(station.fStation ? station.fStation->Header().fTitle : QString());
    PrintFigures(canvas, stationStats);
    if (stationStats.fNoOfCands >= 1 && !std::isnan(stationStats.fStdDev)) {
        // Variances are summed, not deviations, since PrintExam compares the sum with the variance
        // of the totals. The cast makes the multiplication run in double precision.
        sums.Variance += static_cast<double>(stationStats.fStdDev) * stationStats.fStdDev;
    }
    canvas.NewLine();

    int items = 0;
    double itemVariance = 0;
    const auto& questions = station.fQuestionList[static_cast<std::size_t>(person)];
    const auto* stationItems = station.fStation ? &station.fStation->fItems[person] : nullptr;
    for (std::size_t q = 0; q < questions.size(); ++q) {
        TQuestionTemplate& question = *questions[q];
        if (!question.ShowQuestion() || !question.fQuestionStats) {
            // A skipped item does not count towards alpha, but the items after it keep their
            // numbers.
            continue;
        }
        // Keeps an item with its responses: a blank line and the item's row take two lines, the
        // responses one each. With five responses, seven lines left are enough and six start a new
        // page.
        if (canvas.LinesLeft() - 2 < static_cast<int>(question.fResponses.size())) {
            canvas.NewPage();
            heading();
            SetColumns(canvas);
        }
        TStatistics& stats = *question.fQuestionStats;
        stats.Calculate();
        canvas.NewLine();
        canvas.PrintTab(QString::number(q + 1));
        const int item = static_cast<int>(q);
        // The question list may be longer than the station's own items; such a row gets an empty
        // text.
        canvas.PrintTab(stationItems && item < stationItems->Count() ? FirstLine((*stationItems)[item].fText)
                                                                     : QString());
        PrintFigures(canvas, stats);
        // An item counts once it has a candidate; if its deviation is NaN it adds nothing to the
        // variance.
        if (stats.fNoOfCands >= 1) {
            ++items;
            if (!std::isnan(stats.fStdDev)) {
                itemVariance += static_cast<double>(stats.fStdDev) * stats.fStdDev;
            }
        }
        canvas.NewLine();
        for (const TResponseTemplate& response : question.fResponses) {
            if (!response.fResponseStats) {
                continue;
            }
            TStatistics& responseStats = *response.fResponseStats;
            responseStats.Calculate();
            canvas.PrintTab();
            canvas.PrintTab(FirstLine(response.Def().Description));
            PrintFigures(canvas, responseStats);
            canvas.NewLine();
        }
    }

    const double s = stationStats.fStdDev;
    // The formula divides by items - 1, so one item is not enough. A NaN deviation fails s > 0 and
    // skips the section as well.
    if (items > 1 && itemVariance > 0 && s > 0) {
        canvas.NewLine();
        if (canvas.LinesLeft() < 4) {
            canvas.NewPage();
            // Only the title is repeated, as no rows of figures follow under column headings.
            PrintBlockTitle(canvas, station, suffix);
        }
        // Cronbach's alpha from the raw deviations, whichever axis is shown. Five items whose
        // variances add up to 4, with a station deviation of 4, give 5 / 4 * (1 - 4 / 16) =
        // 0.9375, and an error of 4 * sqrt(0.0625) = 1. The 1.0 keeps the first division from
        // being done in integers.
        const double alpha = items / (items - 1.0) * (1 - itemVariance / (s * s));
        // Alpha passes 1 when the item variances are small: with a sum of 2 in the same example it
        // is about 1.09. The root would then be taken of a negative number, so "n/a" is printed.
        PrintReliability(canvas,
                         fSession.ExamSettings().StationLabel + QLatin1Char(' ') + QString::number(station.fStationNo)
                             + QStringLiteral(" Cronbach's Alpha"),
                         Figure(alpha),
                         alpha >= 1 ? QStringLiteral("n/a") : Figure(s * std::sqrt(1 - alpha)));
    }
}

// Runs after the last block, when sums is complete.
void TStatisticsReport::PrintExam(TReportCanvas& canvas, const TExamSums& sums)
{
    const TExamSettings& labels = fSession.ExamSettings();
    canvas.NewLine();
    canvas.NewLine();
    // The row and its reliability lines move together, and the new page gets the examination's
    // name and headings of its own.
    if (canvas.LinesLeft() < 5) {
        canvas.NewPage();
        canvas.SetFont(DefaultReportFont, 12);
        canvas.SetBold(true);
        canvas.PrintCenter(labels.ExamLabel + QStringLiteral(" - ") + fOSCE->fName, canvas.PageWidth() / 2);
        canvas.NewLine();
        PrintColumnHeading(canvas, true);
        canvas.NewLine();
    }
    SetColumns(canvas);
    TStatistics& stats = fCandList->fCandidateStats;
    stats.Calculate();
    canvas.SetBold(true);
    canvas.PrintTab(labels.ExamLabel);
    canvas.PrintTab(fOSCE->fName);
    // The column for the number passed stays empty in this row.
    canvas.PrintTab();
    canvas.SetBold(false);
    if (stats.fNoOfCands < 1) {
        canvas.PrintTab(NoFigure);
        canvas.PrintTab(NoFigure);
    } else {
        canvas.PrintTab(Figure(stats.fFacility));
        canvas.PrintTab(Figure(AxisMean(stats)));
        if (stats.fNoOfCands < 2) {
            canvas.PrintTab(NoFigure);
            canvas.PrintTab(NoFigure);
        } else {
            canvas.PrintTab(Figure(AxisStdDev(stats)));
        }
    }
    canvas.NewLine();

    const double total = stats.fStdDev;
    if (stats.fNoOfCands > 1 && sums.Parts > 1 && total != 0) {
        // The same formula with the printed blocks in place of the items. Three blocks whose
        // variances add up to 72, with a total deviation of 12, give 1.5 * (1 - 72 / 144) = 0.75
        // and an error of 12 * sqrt(0.25) = 6.
        const double alpha = sums.Parts / (sums.Parts - 1.0) * (1 - sums.Variance / (total * total));
        PrintReliability(canvas,
                         labels.ExamLabel + QStringLiteral(" Cronbach's Alpha"),
                         Figure(alpha),
                         Figure(alpha > 1 ? 0.0 : total * std::sqrt(1 - alpha)));
    }
}

void TStatisticsReport::Print(TReportCanvas& canvas)
{
    if (!fCandList || fOSCE == nullptr) {
        return;
    }
    const TClientDef* client = fOSCE->fClientDef.get();
    const bool personSheets = client != nullptr && (client->fExaminerSheet || client->fRolePlayerSheet);
    // Set on each run, so that printing again with the same object does not start with a page
    // break.
    fFirstBlock = true;
    TExamSums sums;
    for (const auto& station : fStationList) {
        if (!StationShown(*station)) {
            continue;
        }
        // The person type also serves as the index into fQuestionList, so its values from
        // ptCandidate to ptAll must stay consecutive.
        for (int p = ptCandidate; p <= ptAll; ++p) {
            const auto person = static_cast<TPersonType>(p);
            // Where the examination has examiner or role player sheets, the candidate list gets no
            // block; the other lists do if they hold questions.
            if (station->fQuestionList[static_cast<std::size_t>(p)].empty()
                || (person == ptCandidate && personSheets)) {
                continue;
            }
            const QString suffix =
                personSheets ? QStringLiteral(" - ") + SheetName(person) + QStringLiteral(" Sheet") : QString();
            PrintBlock(canvas, *station, person, suffix, sums);
        }
    }
    // With one station chosen, the sums cover that station alone and say nothing about the
    // examination.
    if (fChosenStation < 0) {
        PrintExam(canvas, sums);
    }
}
