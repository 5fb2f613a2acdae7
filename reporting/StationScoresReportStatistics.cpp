/*
 * Prints five rows of score statistics, with a column for each station on the page and, on the
 * last page, one for the candidates' totals. The tab stops are laid out first, then the statistics
 * are calculated, and only then are the cells printed. The score axis of the report decides
 * whether the raw or the percentage figures fill the cells.
 */
#include "platform/reportcanvas/ReportCanvas.h"
#include "model/ExamSettings.h"
#include "model/Globals.h"
#include "reporting/ReportCandList.h"
#include "reporting/StationScores.h"
#include "reporting/StationScoresPage.h"
#include "reporting/StationScoresReport.h"

// The statistics block under the stations and the totals of a column page of the station scores report.

using namespace StationScoresPage;

void TStationScoresReport::PrintStatistics(TReportCanvas& canvas, int page)
{
    const TExamSettings& settings = fSession.ExamSettings();
    canvas.NewLine();
    // Five rows and the note take six lines, so a block that does not fit moves to a new page as a
    // whole.
    if (canvas.LinesLeft() < 6) {
        canvas.NewPage();
        PrintHeadings(canvas, page, true);
    }
    const std::vector<int> stations = StationsOn(page);
    const bool last = IsLastPage(page);
    canvas.ClearTabs();
    canvas.SetTab(fLeft, pjRight, fBlockWidth, 0.1, bxNone);
    double x = fLeft + fBlockWidth;
    // The tabs must match the cells printed per row one for one, so the same two tests,
    // StationCellsShown() and last, also decide what columns and candidates hold. With two cells
    // per station, one statistic spans both.
    if (StationCellsShown()) {
        for (std::size_t station = 0; station < stations.size(); ++station) {
            canvas.SetTab(x, pjCenter, fLayout.CellWidth * CellsPerStation(), 0, bxAll);
            x += fLayout.CellWidth * CellsPerStation();
        }
    }
    if (last) {
        canvas.SetTab(x, pjCenter, fTotalWidth, 0, bxAll);
    }
    std::vector<TStatistics*> columns;
    if (StationCellsShown()) {
        for (const int index : stations) {
            columns.push_back(&fStationList[static_cast<std::size_t>(index)]->fStationStats);
        }
    }
    for (TStatistics* statistics : columns) {
        statistics->Calculate();
    }
    TStatistics* candidates = last ? &fCandList->fCandidateStats : nullptr;
    if (candidates != nullptr) {
        candidates->Calculate();
    }
    const TScoreAxis axis = fScoreSelection.fScoreAxis;
    // On an axis that is neither raw nor percentage both flags stay false, and value() returns
    // empty text that still uses up its tab.
    const bool raw = axis == saRaw || axis == saCapped;
    const bool percent = axis == saPercent || axis == saCappedPercent;

    // One row: pointers to members name the result to read on either axis, so a single loop prints
    // every row.
    struct TLine
    {
        QString Label;
        QString Short;
        float TStatistics::*Raw;
        TNumberPrintPurpose RawPurpose;
        float TStatistics::*Percent;
        TNumberPrintPurpose PercentPurpose;
        int Shade;
    };

    const TLine lines[] = {
        {QStringLiteral("Mean"),
         QStringLiteral("Mean"),
         &TStatistics::fMean,
         ppStatsRaw,
         &TStatistics::fPCMean,
         ppStatsPercent,
         0},
        {QStringLiteral("Standard Deviation"),
         QStringLiteral("Std. Dev."),
         &TStatistics::fStdDev,
         ppStatsRaw,
         &TStatistics::fPCStdDev,
         ppStatsPercent,
         Shade},
        {QStringLiteral("Median"),
         QStringLiteral("Median"),
         &TStatistics::fMedian,
         ppStatsRaw,
         &TStatistics::fPCMedian,
         ppStatsPercent,
         0},
        {QStringLiteral("Lowest Score"),
         QStringLiteral("Low"),
         &TStatistics::fLowRange,
         ppRaw,
         &TStatistics::fPCLowRange,
         ppPercent,
         Shade},
        {QStringLiteral("Highest Score"),
         QStringLiteral("High"),
         &TStatistics::fHighRange,
         ppRaw,
         &TStatistics::fPCHighRange,
         ppPercent,
         0},
    };
    const auto value = [&](const TStatistics& statistics, const TLine& line, bool overallMedian) {
        if (!raw && !percent) {
            return QString();
        }
        const float number = raw ? statistics.*line.Raw : statistics.*line.Percent;
        const TNumberPrintPurpose purpose = raw ? line.RawPurpose : line.PercentPurpose;
        return settings.Print(number, purpose, overallMedian ? TNumberPrintOptions() : TNumberPrintOptions {poDelta});
    };
    canvas.SetFont(Font, 12);
    canvas.SetBold(false);
    for (const TLine& line : lines) {
        canvas.SetTabShade(line.Shade);
        canvas.PrintTab(canvas.TextWidth(line.Label) >= fBlockWidth ? line.Short : line.Label);
        for (const TStatistics* statistics : columns) {
            canvas.PrintTab(value(*statistics, line, false));
        }
        if (candidates != nullptr) {
            // The member pointer identifies the median row, on the percentage axis too; only the
            // candidates' median is printed without poDelta.
            canvas.PrintTab(value(*candidates, line, line.Raw == &TStatistics::fMedian));
        }
        canvas.NewLine();
    }
    canvas.SetTabShade(0);
    const QString note = QStringLiteral("(Scored ") + settings.StationLabel + QStringLiteral("s Only)");
    // A note too wide for the label column is printed from the left edge without a tab.
    if (canvas.TextWidth(note) < fBlockWidth) {
        canvas.ClearTabs();
        canvas.SetTab(fLeft, pjRight, fBlockWidth, 0.1, bxNone);
        canvas.PrintTab(note);
    } else {
        canvas.PrintLeft(note, fLeft);
    }
    canvas.NewLine();
}
