/*
 * Prints a landscape feedback report with one table row per topic, for the whole examination or
 * for each station. CalculateStatistics runs first and adds up the comparison group's topic scores
 * and counts; PrintSection later divides them to get the mean marks. PrintCandidate drives the
 * pages: heading, columns, one or more sections, totals and key. The session's options decide
 * which cells appear, and they are read separately for the tab stops, the heading cells and the
 * data cells, so a change to one needs the same change in the others.
 */
#include "reporting/DomainReport.h"

#include <cmath>

#include "platform/reportcanvas/ReportCanvas.h"
#include "model/Globals.h"
#include "model/OSCE.h"
#include "model/OSCEStation.h"
#include "reporting/FeedbackOptions.h"
#include "reporting/ReportCand.h"
#include "reporting/ReportCandList.h"
#include "reporting/StationScores.h"

namespace
{
    constexpr int DomainShadedRow = 15;

    // At least six characters with two decimals, so that numbers line up: 7.5 gives "  7.50" and
    // 123.456 gives "123.46".
    QString Fixed(float value)
    {
        return QString::asprintf("%6.2f", static_cast<double>(value));
    }

    // Gives nullptr for a missing list or an index outside it, which lets the caller print an
    // empty mean cell instead of checking each case.
    const TTopic* TopicAt(const TTopicList* topics, int index)
    {
        return topics != nullptr && index >= 0 && index < topics->Count() ? topics->Objects(index) : nullptr;
    }
} // namespace

QString TDomainReport::DefaultTitle() const
{
    return fSession.ExamSettings().TopicsLabel + QStringLiteral(" Report");
}

QString TDomainReport::Purpose() const
{
    return QStringLiteral("TDomainReport");
}

bool TDomainReport::RunsStatistics() const
{
    return true;
}

void TDomainReport::BeforePrint(TReportCanvas& canvas)
{
    // The base prepares the canvas first, so landscape is the setting that remains.
    TPercentileFeedbackReport::BeforePrint(canvas);
    canvas.SetOrientation(roLandscape);
}

void TDomainReport::GetScoreOptions(TScoreSelectionOptions& options) const
{
    TPercentileFeedbackReport::GetScoreOptions(options);
    options.Exclude(ssoShowCountQuestionsPassed);
}

// Adds each attended candidate's topic scores to the group's lists and counts the contributions;
// no mean is worked out here. With scores of 6 and 8 a topic ends with fCount 2 and fScore 14,
// which PrintSection prints as a mean of 7. Nothing is reset, so the sums rely on the group's
// lists starting at zero.
bool TDomainReport::CalculateStatistics()
{
    if (!TPercentileFeedbackReport::CalculateStatistics()) {
        return false;
    }
    // Having no group to sum is not a failure: the report still prints, and without a comparison
    // list its mean cells stay empty.
    if (!fCompareList || fCompareList->Count() == 0 || fOSCE == nullptr) {
        return true;
    }
    TReportCandList& group = *fCompareList;
    for (const TReportCand* candidate : group.Items()) {
        if (!candidate->fAttended) {
            continue;
        }
        for (int i = 0; i < candidate->fTopics.Count(); ++i) {
            if (TTopic* overall = group.fTopics.Objects(i); overall != nullptr) {
                ++overall->fCount;
                overall->fScore += candidate->fTopics.Objects(i)->fScore;
            }
            for (std::size_t j = 0; j < candidate->fStationScores.size(); ++j) {
                // The list of stations grows on demand up to index j, each new element starting
                // from the examination's topics, so the access below is in range even when
                // candidates have different numbers of stations.
                while (group.fStationTopics.size() < j + 1) {
                    auto topics = std::make_unique<TTopicList>();
                    topics->Assign(fOSCE->fTopics);
                    group.fStationTopics.push_back(std::move(topics));
                }
                TTopic* sum = group.fStationTopics[j]->Objects(i);
                const TTopicList& own = candidate->fStationScores[j]->fTopics;
                // A station may lack some of the examination's topics, so its own topic is looked
                // up by number. When it is not found the count stays as it was, and the mean
                // covers only candidates who had the topic there.
                const int found = sum != nullptr ? own.IndexOfTopic(sum->fNumber) : -1;
                if (found >= 0) {
                    ++sum->fCount;
                    sum->fScore += own.Objects(found)->fScore;
                }
            }
        }
    }
    return true;
}

bool TDomainReport::RawAxis() const
{
    return fScoreSelection.fScoreAxis == saRaw || fScoreSelection.fScoreAxis == saCapped;
}

// On the raw and capped axes the score is printed as it stands. Otherwise it becomes a share of
// the maximum: 6 of 8 gives " 75.00%". A zero maximum gives an empty text, which avoids the
// division by zero.
QString TDomainReport::Mark(float score, float maximum) const
{
    if (RawAxis()) {
        return Fixed(score);
    }
    return IsScoreZero(maximum) ? QString() : Fixed(score * 100 / maximum) + QLatin1Char('%');
}

// Replaces all tab stops. With four columns and no performance the widths are 4.0, 1.5, 2.5 and
// 2.5; with performance the first four shrink to make room for a fifth of 1.2. Both sets add up to
// 10.5, so the table keeps its full width.
void TDomainReport::SetColumns(TReportCanvas& canvas, bool fourthColumn) const
{
    const TExamSettings& settings = fSession.ExamSettings();
    const bool performance = settings.ReportDomainShowPerformance;
    canvas.ClearTabs();
    canvas.SetTab(ReportTableLeft, pjLeft, performance ? 3.7 : 4.0);
    canvas.SetTab(TReportCanvas::TabNext, pjRight, performance ? 1.2 : 1.5);
    canvas.SetTab(TReportCanvas::TabNext, pjRight, performance ? 2.2 : 2.5);
    if (fourthColumn || settings.ReportDomainShowMaxMark) {
        canvas.SetTab(TReportCanvas::TabNext, pjRight, performance ? 2.2 : 2.5);
    }
    if (performance) {
        canvas.SetTab(TReportCanvas::TabNext, pjRight, 1.2);
    }
}

void TDomainReport::PrintCandidate(TReportCanvas& canvas, const TReportCand& candidate)
{
    const TExamSettings& settings = fSession.ExamSettings();
    // Each candidate after the first starts a new page; the flag is cleared only once the test has
    // been made.
    if (!fFirstCand) {
        canvas.NewPage();
    }
    fFirstCand = false;
    PrintCandidateHeading(canvas, candidate);
    SetColumns(canvas, false);
    const bool split = settings.ReportDomainSplitByStation;
    const bool hasTopics = candidate.fTopics.Count() > 0;
    if (hasTopics) {
        // Without the split a single pass prints the overall topics. With it there is one pass per
        // station, and the page break comes before each section but the first: three stations give
        // breaks before sections 1 and 2.
        const int sections = split ? static_cast<int>(candidate.fStationScores.size()) : 1;
        for (int section = 0; section < sections; ++section) {
            if (split && settings.ReportDomainSplitNewPage && section > 0) {
                canvas.NewPage();
                PrintCandidateHeading(canvas, candidate);
                SetColumns(canvas, false);
            }
            PrintSection(canvas, candidate, section, split);
        }
        canvas.NewLine();
        canvas.NewLine();
    }
    const bool performance = settings.ReportDomainShowPerformance;
    if (settings.ReportDomainShowTotals) {
        // The totals move to a new page if the key would no longer fit after them, or if the
        // stations have pages of their own, so that the totals do not look like part of the last
        // station. PrintTotals sets its own columns, which is why none are set here.
        if ((performance && !KeyFits(canvas, 3)) || (split && settings.ReportDomainSplitNewPage && hasTopics)) {
            canvas.NewPage();
            PrintCandidateHeading(canvas, candidate);
        }
        PrintTotals(canvas, candidate);
    }
    if (performance) {
        // PrintTotals leaves its shaded row open. The shade is cleared and the first new line ends
        // that row; the second leaves a gap before the key.
        canvas.SetTabShade(0);
        canvas.NewLine();
        canvas.NewLine();
        if (!KeyFits(canvas, 0)) {
            canvas.NewPage();
            PrintCandidateHeading(canvas, candidate);
        }
        PrintKey(canvas);
    }
}

void TDomainReport::PrintSection(TReportCanvas& canvas, const TReportCand& candidate, int section, bool split)
{
    const TExamSettings& settings = fSession.ExamSettings();
    canvas.SetTabShade(0);
    canvas.SetBold(true);
    const TStationScores* definition =
        split && section < static_cast<int>(fStationList.size()) ? fStationList[section].get() : nullptr;
    canvas.PrintTab(
        split ? (definition != nullptr && definition->fStation ? definition->fStation->Header().fTitle : QString())
              : settings.TopicsLabel);
    canvas.PrintTab(QStringLiteral("Your mark"));
    if (settings.ReportDomainShowMeanMark) {
        canvas.PrintTab(fCompareCandsFilter.isEmpty() ? QStringLiteral("Mean mark all candidates")
                                                      : QStringLiteral("Mean mark filtered candidates"));
    }
    if (settings.ReportDomainShowMaxMark) {
        canvas.PrintTab(QStringLiteral("Maximum mark available"));
    }
    if (settings.ReportDomainShowPerformance) {
        canvas.PrintTab(QStringLiteral("Performance"));
    }
    canvas.NewLine();
    canvas.SetBold(false);
    int shade = DomainShadedRow;

    // A candidate without scores for this station leaves the list null, and the section then
    // consists of its heading row only.
    const TStationScores* scores = split ? candidate.StationScores(section) : nullptr;
    const TTopicList* own = split ? (scores != nullptr ? &scores->fTopics : nullptr) : &candidate.fTopics;
    const TTopicList* group = nullptr;
    if (fCompareList) {
        if (!split) {
            // The group has station lists only as far as its attended candidates had stations, so
            // a later section finds none and prints empty means.
            group = &fCompareList->fTopics;
        } else if (section < static_cast<int>(fCompareList->fStationTopics.size())) {
            group = fCompareList->fStationTopics[static_cast<std::size_t>(section)].get();
        }
    }
    for (int i = 0; own != nullptr && i < own->Count(); ++i) {
        const TTopic& topic = *own->Objects(i);
        // A topic not used here (no maximum) gets no row.
        if (topic.fMaxScore == 0 || std::isnan(topic.fMaxScore)) {
            continue;
        }
        canvas.SetTabShade(shade);
        canvas.PrintTab(topic.fName);
        canvas.PrintTab(Mark(topic.fScore, topic.fMaxScore));
        if (settings.ReportDomainShowMeanMark) {
            const TTopic* mean = TopicAt(group, i);
            // The group's sum is divided by the number of candidates counted, and the count is
            // tested first to avoid dividing by zero. The mean is set against the maximum of this
            // candidate's topic, so both marks on the row share one scale.
            canvas.PrintTab(mean != nullptr && mean->fCount > 0
                                ? Mark(mean->fScore / static_cast<float>(mean->fCount), topic.fMaxScore)
                                : QString());
        }
        if (settings.ReportDomainShowMaxMark) {
            canvas.PrintTab(Fixed(topic.fMaxScore));
        }
        if (settings.ReportDomainShowPerformance) {
            // A section of -1 stands for the whole examination; PrintTotals passes -1 for the
            // topic as well.
            PrintBandTab(canvas, PercentileBandText(candidate, split ? section : -1, i));
        }
        canvas.NewLine();
        // The shade changes only after a printed row, so topics skipped above do not disturb the
        // alternation.
        shade = shade == DomainShadedRow ? 0 : DomainShadedRow;
    }
    canvas.SetTabShade(0);
}

// Prints the heading row and one row of values, and leaves that last row without a new line for
// PrintCandidate to end.
void TDomainReport::PrintTotals(TReportCanvas& canvas, const TReportCand& candidate)
{
    const TExamSettings& settings = fSession.ExamSettings();
    SetColumns(canvas, true);
    canvas.SetTabShade(0);
    canvas.SetBold(true);
    canvas.PrintTab(QStringLiteral("OSCE Mark"));
    canvas.PrintTab(QStringLiteral("Your Mark"));
    canvas.PrintTab(QStringLiteral("Your Result"));
    if (settings.ReportDomainShowMaxMark) {
        canvas.PrintTab(QStringLiteral("Maximum Score"));
    }
    if (settings.ReportDomainShowPerformance) {
        canvas.PrintTab(QStringLiteral("Performance"));
    }
    canvas.NewLine();
    canvas.SetTabShade(DomainShadedRow);
    canvas.SetBold(false);
    const TScoreAxis axis = fScoreSelection.fScoreAxis;
    // An empty cell keeps the values under their headings, as the first column carries only the
    // title.
    canvas.PrintTab();
    // The total is already on the chosen axis, so it is not passed through Mark; only the percent
    // sign is added for the two percentage axes.
    canvas.PrintTab(Fixed(candidate.fTotalScore)
                    + (axis == saPercent || axis == saCappedPercent ? QStringLiteral("%") : QString()));
    canvas.PrintTab(candidate.fExamResult);
    if (settings.ReportDomainShowMaxMark) {
        canvas.PrintTab(Fixed(fTotalMax));
    }
    if (settings.ReportDomainShowPerformance) {
        PrintBandTab(canvas, PercentileBandText(candidate, -1, -1));
    }
}
