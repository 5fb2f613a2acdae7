/*
 * Lists each failed essential response of the attended candidates and closes with a count per
 * station. DoExecute prepares the data and starts the printing; Print then resets the state, sorts
 * the candidates and sends each through PrintCandidateFailures, which prints the lines and adds to
 * a list of counts that PrintSummary sorts and prints. The current shade and the last candidate
 * printed are kept in fields between these calls. Heading and data use different tabs, so the data
 * tabs must be set again after each heading.
 */
#include "reporting/EssentialsReport.h"

#include <algorithm>

#include <QScopeGuard>

#include "platform/reportcanvas/ReportCanvas.h"
#include "foundation/Plurals.h"
#include "model/Candidate.h"
#include "model/ClientDef.h"
#include "model/Globals.h"
#include "model/OSCE.h"
#include "model/RichTextTools.h"
#include "reporting/ReportCand.h"
#include "reporting/ReportCandList.h"
#include "reporting/StationScores.h"

namespace
{
    constexpr double ColumnWidths[] = {2, 1.5, 4};
    constexpr int DescriptionLength = 50;
    constexpr int ShadedRow = 15;

    int Toggled(int shade)
    {
        return shade == 0 ? ShadedRow : 0;
    }

    // Lays the three columns side by side from the left margin, each starting where the one before
    // ends: with a margin of 1 they start at 1, 3 and 4.5. Old tabs are cleared first, as they
    // would otherwise stay in front of the new ones.
    void SetColumns(TReportCanvas& canvas, TPrintJustify justify, int shade)
    {
        canvas.ClearTabs();
        double x = canvas.LeftMargin();
        for (const double width : ColumnWidths) {
            canvas.SetTab(x, justify, width, 0, bxNone, shade);
            x += width;
        }
    }
} // namespace

QString TEssentialsReport::ResponseText(const QByteArray& description)
{
    return GetTextLine(description, DescriptionLength, TTextLineOptions {tloTabsToSpaces, tloTrailingDots});
}

void TEssentialsReport::GetScoreOptions(TScoreSelectionOptions& options) const
{
    TOSCEReport::GetScoreOptions(options);
    options.Exclude(ssoShowScore);
    options.Exclude(ssoShowScoreQuestionsPassed);
}

void TEssentialsReport::DoExecute()
{
    fTitle = QStringLiteral("Failed Essentials Report");
    fChosenStation = -1;
    // The guard is set before PrepareRun so that the candidate list is released on each way out,
    // including the early return and an exception.
    const auto release = qScopeGuard([this] { FreeCandList(fCandList); });
    if (!PrepareRun({.ExaminerList = true})) {
        return;
    }
    PrintReport({.AllowOrientationChange = false, .PerCandidate = false});
}

// Leaves centred, unshaded tabs behind, so whoever calls it must call SetDataTabs before printing
// a data line.
void TEssentialsReport::PrintHeading(TReportCanvas& canvas) const
{
    const TExamSettings& labels = fSession.ExamSettings();
    canvas.NewLine();
    SetColumns(canvas, pjCenter, 0);
    canvas.SetBold(true);
    canvas.PrintTab(labels.CandLabel);
    canvas.PrintTab(labels.StationLabel);
    canvas.PrintTab(QStringLiteral("Response"));
    canvas.SetBold(false);
    canvas.NewLine();
}

void TEssentialsReport::SetDataTabs(TReportCanvas& canvas, int shade) const
{
    SetColumns(canvas, pjLeft, shade);
}

// A response counts only if it is essential and the scoring style considers that kind. A positive
// essential that was not passed is ignored when only negative ones are considered; a response
// marked as both kinds needs just one of them considered.
bool TEssentialsReport::Failed(const TResponseTemplate& definition, const TResponseScores& response) const
{
    const bool considered = (definition.Def().EssPos && fScoreSelection.fEssPositive == esConsider)
                            || (definition.Def().EssNeg && fScoreSelection.fEssNegative == esConsider);
    return considered && !response.Passed();
}

// The pairs are searched in order instead of being kept in a sorted map, because PrintSummary
// relies on the order of first failures to settle equal counts.
void TEssentialsReport::CountFailure(TFailureCounts& counts, const QString& key) const
{
    const auto found =
        std::find_if(counts.begin(), counts.end(), [&key](const auto& entry) { return entry.first == key; });
    if (found == counts.end()) {
        counts.emplace_back(key, 1);
    } else {
        ++found->second;
    }
}

void TEssentialsReport::Print(TReportCanvas& canvas)
{
    if (!fCandList || fOSCE == nullptr) {
        return;
    }
    // The fields may still hold values from an earlier printing, so they are reset here to make
    // each run shade its lines alike.
    fLastCandidate = nullptr;
    fShade = 0;
    // With cstNone the candidates keep the order the list already has.
    if (fSortOrder != cstNone) {
        fCandList->fSortType = fSortOrder;
        fCandList->Sort();
    }
    PrintHeading(canvas);
    SetDataTabs(canvas, fShade);
    TFailureCounts counts;
    for (const TReportCand* candidate : fCandList->Items()) {
        if (candidate->fAttended) {
            PrintCandidateFailures(canvas, *candidate, counts);
        }
    }
    PrintSummary(canvas, counts);
}

// Walks stations, marking persons, questions and responses by index, reading the marks from the
// candidate and the definitions from fStationList. Both sides must be in the same order for a mark
// to meet its own definition.
void TEssentialsReport::PrintCandidateFailures(TReportCanvas& canvas,
                                               const TReportCand& candidate,
                                               TFailureCounts& counts)
{
    const TClientDef* client = fOSCE->fClientDef.get();
    const TExamSettings& labels = fSession.ExamSettings();
    QString name = candidate.fCand->fCandNo;
    // The placeholder name for an unused candidate is left out whatever its case, and the line
    // then shows the number alone.
    if (candidate.fCand->fCandName.compare(CandidateNotUsed, Qt::CaseInsensitive) != 0) {
        name += QLatin1Char(' ') + candidate.fCand->fCandName;
    }
    for (std::size_t s = 0; s < fStationList.size(); ++s) {
        const TStationScores& definition = *fStationList[s];
        const TStationScores* scores = candidate.StationScores(static_cast<int>(s));
        if (scores == nullptr || (definition.fTestQuestion && !fScoreSelection.fIncludeTest)) {
            continue;
        }
        for (const TPersonType person : MarkingPersons) {
            const auto& entries = scores->fExaminerScores[static_cast<std::size_t>(person)];
            if (client == nullptr || !client->SupportsScoring(person) || entries.empty()) {
                continue;
            }
            // Only the combined entry is read, so a response marked by several examiners gives one
            // line at most per kind of person.
            const TExaminerScores& combined = *entries.front();
            const auto& questionDefs = definition.fQuestionList[static_cast<std::size_t>(person)];
            // The loop stops at the shorter of marks and definitions, here and for the responses
            // below: three marks with two definitions give two passes.
            for (std::size_t q = 0; q < combined.QuestionCount() && q < questionDefs.size(); ++q) {
                const TQuestionScores question = combined.Question(q);
                const auto& responseDefs = questionDefs[q]->fResponses;
                for (std::size_t r = 0; r < question.ResponseCount() && r < responseDefs.size(); ++r) {
                    const TResponseTemplate& responseDef = responseDefs[r];
                    if (!Failed(responseDef, question.Response(r))) {
                        continue;
                    }
                    // The shade changes at a candidate's first failure, not at each candidate, so
                    // those without failures do not upset the alternation. The first candidate
                    // listed gets 15, the next 0.
                    if (&candidate != fLastCandidate) {
                        fLastCandidate = &candidate;
                        fShade = Toggled(fShade);
                        SetDataTabs(canvas, fShade);
                    }
                    // The page is changed before the line is printed. The heading has replaced the
                    // tabs by then, so the data tabs are set again with the same candidate's
                    // shade.
                    if (canvas.LinesLeft() < 2) {
                        canvas.NewPage();
                        PrintHeading(canvas);
                        SetDataTabs(canvas, fShade);
                    }
                    // The same text is the printed station cell and the key of the count, so
                    // stations that share a number share one count.
                    const QString key = labels.StationLabel + QLatin1Char(' ') + QString::number(definition.fStationNo);
                    CountFailure(counts, key);
                    canvas.PrintTab(name);
                    canvas.PrintTab(key);
                    canvas.PrintTab(ResponseText(responseDef.Def().Description));
                    canvas.NewLine();
                }
            }
        }
    }
}

void TEssentialsReport::PrintSummary(TReportCanvas& canvas, TFailureCounts& counts)
{
    // Stations with as many failures keep the order in which their first failure was printed.
    std::stable_sort(counts.begin(), counts.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    const QString candidates = fSession.ExamSettings().CandLabel;
    // The summary starts a page of its own, even when nothing failed; it then shows only its
    // title.
    canvas.NewPage();
    canvas.NewLine();
    fShade = 0;
    SetDataTabs(canvas, fShade);
    canvas.SetBold(true);
    canvas.PrintTab(QStringLiteral("Summary"));
    canvas.SetBold(false);
    canvas.NewLine();
    for (const auto& [key, count] : counts) {
        // Toggling comes before the row, so the first station is shaded and the title above it is
        // not.
        fShade = Toggled(fShade);
        SetDataTabs(canvas, fShade);
        canvas.PrintTab();
        canvas.PrintTab(key + QStringLiteral(": "));
        canvas.PrintTab(QString::number(count) + QLatin1Char(' ') + PluraliseCount(candidates, count)
                        + QStringLiteral(" failed."));
        canvas.NewLine();
    }
}
