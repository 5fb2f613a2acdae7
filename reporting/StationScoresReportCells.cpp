/*
 * Prints one candidate's row by filling the tabs that PrintHeadings left on the canvas.
 * PrintCandidate prints the candidate columns, hands each station of the page to PrintStationCells
 * and adds the totals on the last page. The number and order of the printed tabs must therefore
 * match CellsPerStation and TotalWidths, even where a value is missing. The counters live in the
 * candidate and carry over from one column page to the next.
 */
#include <cmath>

#include <QtNumeric>

#include "platform/reportcanvas/ReportCanvas.h"
#include "model/ExamSettings.h"
#include "model/Globals.h"
#include "reporting/ReportCand.h"
#include "reporting/StationScores.h"
#include "reporting/StationScoresPage.h"
#include "reporting/StationScoresReport.h"

// A candidate's row of the station scores report: the candidate columns, the cells of each station in the report's
// style with the pass decision and the counters, and the totals on the last column page.

using namespace StationScoresPage;

namespace
{
    // The first entry of the total list is the one used; null covers both a candidate without
    // scores for the station and an empty list, so callers need one test.
    const TExaminerScores* TotalEntry(const TStationScores* copy)
    {
        if (copy == nullptr || copy->fExaminerScores[ptTotal].empty()) {
            return nullptr;
        }
        return copy->fExaminerScores[ptTotal].front().get();
    }

    // NaN stands for a missing score, which keeps it apart from a real score of 0.
    float Score(const TExaminerScores* entry)
    {
        return entry != nullptr ? entry->fScore : qQNaN();
    }

    float Grade(const TExaminerScores* entry)
    {
        return entry != nullptr ? entry->fStationGrade : qQNaN();
    }

    // The person's combined score when at least one of that person's sheets was read.
    float ReadScore(const TStationScores& copy, TPersonType person)
    {
        // The front entry is the combined one and the sheets follow it, so a list of one entry
        // means that no sheet was read.
        const auto& entries = copy.fExaminerScores[person];
        return entries.size() > 1 ? entries.front()->fScore : qQNaN();
    }
} // namespace

bool TStationScoresReport::Passed(const TStationScores& station, TStationScores& copy) const
{
    const float passMark = station.fPassMark;
    bool passed = false;
    if (!std::isnan(passMark)) {
        if (station.fPassMarkUsesGrade) {
            passed = copy.fStationGradeScore >= passMark;
        } else if (const TExaminerScores* total = TotalEntry(&copy)) {
            passed = total->fRawScore >= passMark;
        }
    }
    copy.fPassed = passed;
    return passed;
}

void TStationScoresReport::PrintCandidate(TReportCanvas& canvas, TReportCand& candidate, int page)
{
    const TExamSettings& settings = fSession.ExamSettings();
    canvas.SetFont(Font, 12);
    canvas.SetBold(false);
    // Alternates the shade from row to row. PrintHeadings sets it to 0, so the first row under a
    // heading is shaded.
    canvas.SetTabShade(canvas.TabShade() == 0 ? Shade : 0);
    canvas.ResetTabs();
    for (const TCandColumn& column : fColumns) {
        canvas.PrintTab(column.Value(candidate, column.Field));
    }
    // Reset on the first column page only: a reset on a later page would lose the stations already
    // counted, and the totals are printed after the last one.
    if (page == 1) {
        candidate.fAboveCount = 0;
        candidate.fMedianCount = 0;
        candidate.fBelowCount = 0;
        candidate.fPassCount = 0;
        candidate.fFailCount = 0;
    }
    if (StationCellsShown()) {
        for (const int index : StationsOn(page)) {
            PrintStationCells(canvas, candidate, index);
        }
    }
    if (IsLastPage(page)) {
        const auto raw = [&settings](float value) { return settings.Print(value, ppRaw, {poDelta}); };
        switch (fReportStyle) {
        case rsScore:
            canvas.PrintTab(raw(candidate.fTotalScore));
            break;
        case rsGrade:
            if (fUseTotalGrade) {
                canvas.PrintTab(candidate.fTotalGrade);
            }
            break;
        case rsMedian:
            canvas.PrintTab(QString::number(candidate.fAboveCount));
            canvas.PrintTab(QString::number(candidate.fMedianCount));
            canvas.PrintTab(QString::number(candidate.fBelowCount));
            canvas.PrintTab(raw(candidate.fTotalScore));
            canvas.PrintTab(candidate.fExamResult);
            break;
        case rsResult:
            canvas.PrintTab(QString::number(candidate.fPassCount));
            canvas.PrintTab(QString::number(candidate.fFailCount));
            canvas.PrintTab(candidate.fExamResult);
            break;
        default:
            break;
        }
    }
    canvas.NewLine();
}

// The index is a position in the report's station list. The copy may be null for a candidate
// without scores there, yet the style's full number of cells is still printed to keep later
// columns in place.
void TStationScoresReport::PrintStationCells(TReportCanvas& canvas, TReportCand& candidate, int index)
{
    const TExamSettings& settings = fSession.ExamSettings();
    TStationScores& station = *fStationList[static_cast<std::size_t>(index)];
    TStationScores* copy = candidate.StationScores(index);
    const TExaminerScores* total = TotalEntry(copy);
    const auto print = [&settings](float value, TNumberPrintPurpose purpose) {
        return settings.Print(value, purpose, {poDelta});
    };
    switch (fReportStyle) {
    case rsScore:
        canvas.PrintTab(print(Score(total), ppRaw));
        break;
    case rsGrade:
        // A station without grades gets an empty cell, not a skipped one.
        canvas.PrintTab(station.fGrades.Count() == 0 ? QString() : print(Grade(total), ppGrade));
        break;
    case rsMedian: {
        const TScoreAxis axis = fScoreSelection.fScoreAxis;
        // The median has to be on the same scale as the scores, so both percentage axes use the
        // percentage median.
        const float median = axis == saPercent || axis == saCappedPercent ? station.fStationStats.fPCMedian
                                                                          : station.fStationStats.fMedian;
        const float score = Score(total);
        // Not counted, so the three counters can add up to less than the number of stations shown.
        if (std::isnan(score) || std::isnan(median)) {
            // With a median of 6.50 and a tolerance of 0.001, a score of 6.49 prints B, 6.50
            // prints M and 6.51 prints A.
            canvas.PrintTab(QStringLiteral("-"));
        } else if (median - score > fTolerance) {
            canvas.PrintTab(QStringLiteral("B"));
            ++candidate.fBelowCount;
        } else if (std::abs(score - median) >= fTolerance) {
            canvas.PrintTab(QStringLiteral("A"));
            ++candidate.fAboveCount;
        } else {
            canvas.PrintTab(QStringLiteral("M"));
            ++candidate.fMedianCount;
        }
        break;
    }
    case rsResult:
        // A missing copy counts as a fail, so passes and fails together equal the number of
        // stations shown.
        if (copy != nullptr && Passed(station, *copy)) {
            canvas.PrintTab(QStringLiteral("P"));
            ++candidate.fPassCount;
        } else {
            canvas.PrintTab(QStringLiteral("F"));
            ++candidate.fFailCount;
        }
        break;
    case rsResultGrade:
        canvas.PrintTab(print(Score(total), ppRaw));
        canvas.PrintTab(copy != nullptr && Passed(station, *copy) ? QStringLiteral("P") : QStringLiteral("F"));
        canvas.PrintTab(print(station.fPassMark, ppRaw));
        canvas.PrintTab(print(Grade(total), ppGrade));
        break;
    case rsExaminer: {
        float examiner = qQNaN();
        float rolePlayer = qQNaN();
        if (copy != nullptr) {
            examiner = ReadScore(*copy, ptExaminer);
            // The candidate's own sheet takes the examiner's place when no examiner sheet was
            // read.
            if (std::isnan(examiner)) {
                examiner = ReadScore(*copy, ptCandidate);
            }
            rolePlayer = ReadScore(*copy, ptRolePlayer);
        }
        // The overall score is withheld when neither column has a value, although the total entry
        // may hold one.
        const float overall = std::isnan(examiner) && std::isnan(rolePlayer) ? qQNaN() : Score(total);
        canvas.PrintTab(print(examiner, ppRaw));
        canvas.PrintTab(print(rolePlayer, ppRaw));
        canvas.PrintTab(print(overall, ppRaw));
        canvas.PrintTab(print(Grade(total), ppGrade));
        break;
    }
    }
}
