/*
 * Prints a report on the specials marked against each candidate: a table of stations with grade
 * and result, a bar chart of how often each special was marked, and a summary of the counts per
 * station. Print clears the counters kept in the station definitions and hands over to the base
 * report. PrintCandidate calls CountSpecials, which returns one candidate's counts for the chart
 * and also adds to those shared counters. PrintSummaryPage only reads them, so it has to run after
 * the candidates. Counting and printing both number the specials by skipping the grades, and that
 * number is the index into the sheet's names.
 */
#include "reporting/CandidateSpecialReport.h"

#include <algorithm>
#include <cmath>

#include "platform/reportcanvas/MemoBuffer.h"
#include "platform/reportcanvas/ReportCanvas.h"
#include "foundation/AnsiCodec.h"
#include "foundation/Plurals.h"
#include "model/ClientDef.h"
#include "model/Globals.h"
#include "model/OSCE.h"
#include "model/OSCEStation.h"
#include "model/RichTextTools.h"
#include "model/SheetDef.h"
#include "reporting/FeedbackOptions.h"
#include "reporting/ReportCand.h"
#include "reporting/ReportCandList.h"
#include "reporting/StationScores.h"

namespace
{
    constexpr double SpecialCellMargin = 0.05;
    constexpr int HeadingShade = 15;
    // The chart: the names' column, the count's column, the inches the bars may take and where they start.
    constexpr double NameWidth = 3.5;
    constexpr double CountWidth = 0.5;
    constexpr double ChartWidth = 3.5;
    // The bars are drawn at this fixed position, while the columns start at ReportTableLeft. They
    // line up only while ReportTableLeft + NameWidth + CountWidth equals ChartLeft, so a change to
    // one of these widths needs a change here too.
    constexpr double ChartLeft = 4.5;
    const QRgb SpecialBarColour = qRgb(128, 128, 128);
    // The summary's names and where its counts stand.
    constexpr double SummaryStart = 1.0;
    constexpr double SummaryEnd = 5.0;
    constexpr double SummaryCount = 5.0;

    // Whether an examiner of the person type marked the special at that index for the candidate. The combined
    // entry (the first) carries the scores of its examiners, not their marks. The response text tells: the reader
    // writes "<" there for a special left blank, while the marks it keeps beside ("#<**") are never empty once
    // read; a marked box may have no text of its own.
    bool SpecialMarked(const TStationScores& scores, TPersonType person, std::size_t index)
    {
        // The answer is yes or no for the whole person type: a special marked by two examiners of
        // the same type still counts once.
        const auto& entries = scores.fExaminerScores[static_cast<std::size_t>(person)];
        for (std::size_t entry = 1; entry < entries.size(); ++entry) {
            const TExaminerScores& examiner = *entries[entry];
            // An examiner entry may hold fewer specials than the index asked for, so the bound is
            // checked per entry before Special is called.
            if (!examiner.fAttended || index >= examiner.SpecialCount()) {
                continue;
            }
            const TResponseScores special = examiner.Special(index);
            if (!special.Responses().isEmpty() && special.Text().trimmed() != u"<") {
                return true;
            }
        }
        return false;
    }
} // namespace

bool TCandidateSpecialReport::SetupScoring()
{
    // The axis is chosen before the base set-up runs, so that the base already works with it.
    // ReportRequired compares the resulting station scores with a plain count.
    fScoreSelection.fScoreAxis = saRaw;
    return TCandidateFeedbackReport::SetupScoring();
}

void TCandidateSpecialReport::GetScoreOptions(TScoreSelectionOptions& options) const
{
    // The base fills the options first; excluding afterwards keeps whatever it adds from bringing
    // the score option back.
    TCandidateFeedbackReport::GetScoreOptions(options);
    options.Exclude(ssoShowScore);
}

bool TCandidateSpecialReport::CandidateSubtitles() const
{
    return false;
}

QString TCandidateSpecialReport::Purpose() const
{
    return QStringLiteral("TCandidateSpecialReport");
}

// A page is due as soon as one reported station has no scores, has no valid score, or reaches
// fSpecialCount. With fSpecialCount at 3, scores of 1 and 2 give no page, while 1 and 3 do.
// Without any reported station the answer is false.
bool TCandidateSpecialReport::ReportRequired(const TReportCand& candidate) const
{
    for (std::size_t index = 0; index < fStationList.size(); ++index) {
        if (!IsReported(*fStationList[index])) {
            continue;
        }
        const TStationScores* scores = candidate.StationScores(static_cast<int>(index));
        // NaN needs its own test, because every >= comparison with NaN is false and the station
        // would pass as unremarkable.
        if (scores == nullptr || std::isnan(scores->fStationScore)
            || scores->fStationScore >= static_cast<float>(fSpecialCount)) {
            return true;
        }
    }
    return false;
}

void TCandidateSpecialReport::Print(TReportCanvas& canvas)
{
    // The summary counts the candidates of this run only.
    if (fPrintCand == nullptr) {
        // The counters live in the definitions, which outlast a run, so they would otherwise carry
        // over into the next one. When fPrintCand is set they are left as they stand.
        for (const auto& station : fStationList) {
            for (const auto& specials : station->fSpecialList) {
                for (const auto& special : specials) {
                    special->fResponseCount = 0;
                }
            }
        }
    }
    TCandidateFeedbackReport::Print(canvas);
}

// Returns how often each special was marked for this candidate, summed over the reported stations
// and the person types the client scores. It also raises fResponseCount in the shared definitions,
// so call it exactly once per candidate and run; a second call would double that candidate in the
// summary.
std::vector<int> TCandidateSpecialReport::CountSpecials(const TReportCand& candidate)
{
    const TSheetDef* sheet = fOSCE->fSheetDef.get();
    const TClientDef* client = fOSCE->fClientDef.get();
    // One counter per special on the sheet. A negative number is raised to 0, since converted to
    // size_t it would ask for a huge vector; without a sheet the result is empty.
    std::vector<int> counts(static_cast<std::size_t>(sheet != nullptr ? std::max(sheet->fNoOfSpecials, 0) : 0), 0);
    if (client == nullptr) {
        return counts;
    }
    for (std::size_t index = 0; index < fStationList.size(); ++index) {
        TStationScores& definition = *fStationList[index];
        const TStationScores* scores = candidate.StationScores(static_cast<int>(index));
        if (!IsReported(definition) || scores == nullptr) {
            continue;
        }
        for (const TPersonType person : MarkingPersons) {
            if (!client->SupportsScoring(person)) {
                continue;
            }
            const auto& specials = definition.fSpecialList[static_cast<std::size_t>(person)];
            // k is the place in the definition's list, area the place among the specials that are
            // not grades. With a special, a grade and another special, the last has k = 2 but area
            // = 1. The marks are looked up by k, the counts by area.
            std::size_t area = 0;
            for (std::size_t k = 0; k < specials.size(); ++k) {
                if (specials[k]->fIsGrade) {
                    continue;
                }
                if (SpecialMarked(*scores, person, k)) {
                    ++specials[k]->fResponseCount;
                    // A special beyond the sheet's number is left out of the chart but has already
                    // been counted for the summary.
                    if (area < counts.size()) {
                        ++counts[area];
                    }
                }
                // Advances for unmarked specials as well, otherwise later marks would be counted
                // under the wrong name.
                ++area;
            }
        }
    }
    return counts;
}

void TCandidateSpecialReport::PrintCandidate(TReportCanvas& canvas, const TReportCand& candidate)
{
    const bool required = ReportRequired(candidate);
    // Counted before the early return, because the summary also covers candidates who get no page
    // of their own.
    const std::vector<int> counts = CountSpecials(candidate);
    if (!required || fFirstSheetOnly) {
        return;
    }
    // The page break comes before each candidate but the first, so the report doesn't open with a
    // blank page.
    if (!fFirstCand) {
        canvas.NewPage();
    }
    fFirstCand = false;
    canvas.SetLineHeightFromFont();
    canvas.SetFont(DefaultReportFont, 16);
    canvas.SetBold(true);
    canvas.PrintCenter(CandidateTitle(candidate), canvas.PageWidth() / 2);
    canvas.NewLine();
    canvas.NewLine();
    canvas.SetFont(DefaultReportFont, 12);
    canvas.SetBold(false);
    canvas.NewLine();

    canvas.ClearTabs();
    canvas.SetTab(ReportTableLeft, pjLeft, 2.0, SpecialCellMargin, bxAll);
    canvas.SetTab(TReportCanvas::TabNext, pjCenter, 3.5, SpecialCellMargin, bxAll);
    canvas.SetTab(TReportCanvas::TabNext, pjCenter, 1.0, SpecialCellMargin, bxAll);
    canvas.SetTab(TReportCanvas::TabNext, pjLeft, 1.0, SpecialCellMargin, bxAll);
    canvas.SetTabShade(HeadingShade);
    canvas.PrintTab();
    canvas.PrintTab(QStringLiteral("Category"));
    canvas.PrintTab(QStringLiteral("Grade"));
    canvas.PrintTab();
    canvas.NewLine();
    canvas.SetTabShade(0);
    for (std::size_t index = 0; index < fStationList.size(); ++index) {
        if (IsReported(*fStationList[index])) {
            PrintStationRow(canvas, *fStationList[index], candidate.StationScores(static_cast<int>(index)));
        }
    }
    canvas.ClearTabs();
    PrintChart(canvas, counts);
}

void TCandidateSpecialReport::PrintStationRow(TReportCanvas& canvas,
                                              const TStationScores& definition,
                                              const TStationScores* scores)
{
    // The four cells match the four tabs set in PrintCandidate. A station without scores gets an
    // empty grade and "Fail".
    canvas.PrintTab(fSession.ExamSettings().StationLabel + QLatin1Char(' ') + StationShortTitle(definition));
    canvas.PrintTab(definition.fStation ? definition.fStation->CategoryName() : QString());
    canvas.PrintTab(scores != nullptr ? scores->fStationGradeText : QString());
    canvas.PrintTab(scores != nullptr && scores->fPassed ? QStringLiteral("Pass") : QStringLiteral("Fail"));
    canvas.NewLine();
}

void TCandidateSpecialReport::PrintCentredLines(TReportCanvas& canvas, const QStringList& lines)
{
    for (const QString& line : lines) {
        canvas.PrintCenter(line, canvas.PageWidth() / 2);
        canvas.NewLine();
    }
}

void TCandidateSpecialReport::PrintChart(TReportCanvas& canvas, const std::vector<int>& counts)
{
    const TSheetDef* sheet = fOSCE->fSheetDef.get();
    const QStringList names = sheet != nullptr ? sheet->fSpecialList : QStringList();
    canvas.NewLine();
    canvas.NewLine();
    PrintCentredLines(canvas, FeedbackOptions().ExplanatoryLines);
    canvas.NewLine();
    canvas.NewLine();
    canvas.SetBold(true);
    canvas.PrintCenter(QStringLiteral("Frequency of ") + (sheet != nullptr ? sheet->fSpecialTitle : QString()),
                       canvas.PageWidth() / 2);
    canvas.NewLine();
    canvas.NewLine();
    canvas.SetBold(false);

    // max_element returns the end iterator for an empty vector, which must not be dereferenced,
    // hence the separate case.
    const int most = counts.empty() ? 0 : *std::max_element(counts.begin(), counts.end());
    // The highest count fills the whole chart width: with most = 4 a step is 0.875 inches and a
    // count of 3 makes a bar of about 2.6. For 0 or 1 the divisor is 1, which also avoids dividing
    // by zero.
    const double step = ChartWidth / (most >= 2 ? most : 1);
    canvas.ClearTabs();
    canvas.SetTab(ReportTableLeft, pjLeft, NameWidth);
    canvas.SetTab(TReportCanvas::TabNext, pjRight, CountWidth, 0, bxRight);
    for (int mark = 1; mark <= most; ++mark) {
        canvas.SetTab(TReportCanvas::TabNext, pjRight, step, 0, bxRight);
    }
    canvas.PrintTab();
    // The 0 goes into the right-aligned count column, so it stands at the edge where the bars
    // begin; each further number stands at the right edge of its step.
    for (int mark = 0; mark <= most; ++mark) {
        canvas.PrintTab(QString::number(mark));
    }
    canvas.NewLine();

    canvas.ClearTabs();
    canvas.SetTab(ReportTableLeft, pjLeft, NameWidth, SpecialCellMargin, bxAll, HeadingShade);
    canvas.SetTab(TReportCanvas::TabNext, pjRight, CountWidth, SpecialCellMargin, bxAll, 0);
    for (int mark = 1; mark <= most; ++mark) {
        canvas.SetTab(TReportCanvas::TabNext, pjRight, step, 0, bxAll, 0);
    }
    for (qsizetype area = 0; area < names.size(); ++area) {
        // The names and the number of specials come from separate sheet fields, so there may be
        // more names than counts; the surplus names show 0.
        const int count = area < static_cast<qsizetype>(counts.size()) ? counts[static_cast<std::size_t>(area)] : 0;
        canvas.PrintTab(names[area]);
        canvas.PrintTab(QString::number(count));
        // The empty cells draw the grid first, and the bar is then painted over them on the same
        // line, before NewLine moves on. The 0.01 taken off ends the bar just short of the cell
        // border.
        for (int mark = 1; mark <= most; ++mark) {
            canvas.PrintTab();
        }
        if (count > 0) {
            const double y = canvas.YPos();
            canvas.SetBrush(TCanvasBrush {SpecialBarColour, cbsSolid});
            canvas.FillRect(ChartLeft, y - 0.6 * canvas.LineHeight(), ChartLeft - 0.01 + count * step, y);
        }
        canvas.NewLine();
    }
    canvas.ClearTabs();
    canvas.NewLine();
    canvas.NewLine();
    PrintCentredLines(canvas, FeedbackOptions().FooterLines);
    canvas.NewLine();
    canvas.NewLine();
}

void TCandidateSpecialReport::PrintSummaryPage(TReportCanvas& canvas)
{
    const TExamSettings& labels = fSession.ExamSettings();
    const TSheetDef* sheet = fOSCE->fSheetDef.get();
    const TClientDef* client = fOSCE->fClientDef.get();
    const QStringList names = sheet != nullptr ? sheet->fSpecialList : QStringList();
    TMemoBuffer memo;
    memo.Justify = pjBlock;
    memo.NoNewLine = true;
    memo.PrintStart = SummaryStart;
    memo.PrintEnd = SummaryEnd;

    // With fFirstSheetOnly set, PrintCandidate prints nothing, so the summary starts on the page
    // already open.
    if (!fFirstSheetOnly) {
        canvas.NewPage();
    }
    canvas.SetLineHeightFromFont();
    canvas.SetFont(DefaultReportFont, 16);
    canvas.SetBold(true);
    canvas.PrintCenter(QStringLiteral("Summary Report"), canvas.PageWidth() / 2);
    canvas.NewLine();
    canvas.NewLine();
    for (const auto& station : fStationList) {
        if (!IsReported(*station)) {
            continue;
        }
        // With 8 specials in the ptCandidate list, the station starts a new page when fewer than
        // 10 lines are left.
        if (canvas.LinesLeft() < static_cast<int>(station->fSpecialList[ptCandidate].size()) + 2) {
            canvas.NewPage();
        }
        canvas.SetFont(DefaultReportFont, 12);
        canvas.SetBold(true);
        canvas.PrintLeft(labels.StationLabel + QLatin1Char(' ') + StationShortTitle(*station) + QStringLiteral(": ")
                             + StationTitle(*station),
                         0.75);
        canvas.NewLine();
        canvas.PrintCenter(QStringLiteral("Number of"), SummaryCount);
        canvas.NewLine();
        canvas.PrintLeft((sheet != nullptr ? sheet->fSpecialTitle : QString()) + QLatin1Char(':'), SummaryStart);
        canvas.PrintCenter(QStringLiteral("Responses"), SummaryCount);
        canvas.SetBold(false);
        canvas.NewLine();
        canvas.NewLine();
        for (const TPersonType person : MarkingPersons) {
            if (client == nullptr || !client->SupportsScoring(person)) {
                continue;
            }
            if (person != ptCandidate) {
                canvas.SetBold(true);
                canvas.PrintLeft(Pluralise(person == ptExaminer ? labels.ExaminerLabel : labels.RolePlayerLabel), 0.9);
                canvas.NewLine();
                canvas.SetBold(false);
            }
            // Numbered as in CountSpecials: restarted for each person type, with grades skipped,
            // so that names and counters belong together.
            qsizetype area = 0;
            for (const auto& special : station->fSpecialList[static_cast<std::size_t>(person)]) {
                if (special->fIsGrade) {
                    continue;
                }
                // The sheet's name comes first; a special past the end of that list falls back on
                // the first line of its own description.
                const QString text =
                    area < names.size() ? names[area] : GetTextLine(special->Def().Description, 0, {tloTabsToSpaces});
                // Advanced before the skips below, so that a special without text doesn't shift
                // the names of those after it.
                ++area;
                if (text.isEmpty()) {
                    continue;
                }
                if (text.contains(QStringLiteral("\\rtf1"))) {
                    memo.SetRichText(StringToAnsi(text));
                } else {
                    memo.SetText(text);
                }
                if (canvas.MemoLines(memo) < 1) {
                    continue;
                }
                canvas.PrintMemo(memo);
                canvas.PrintCenter(QString::number(special->fResponseCount), SummaryCount);
                canvas.NewLine();
            }
        }
        canvas.NewLine();
        canvas.NewLine();
    }
}
