/*
 * Scores two candidate lists, those to report on and those to compare with, and prints a page per
 * candidate that places each score within the comparison group. DoExecute drives the run: stations
 * are loaded and one may be chosen, ScoreLists fills both lists through the one shared candidate
 * table, and PrintReport then leads to BeforePrint, which reads the options, and to the page
 * methods. Those methods look up scores by station index and topic index, with -1 for none, and
 * carry a missing score as NaN. The lists, the station list and the options live only for the run,
 * and scope guards release them and put the table's filter back.
 */
#include "reporting/PercentileFeedbackReport.h"

#include <cmath>
#include <limits>
#include <vector>

#include <QScopeGuard>

#include "platform/reportcanvas/ReportCanvas.h"
#include "foundation/DatabaseErrors.h"
#include "data/dmOSCECandData.h"
#include "data/twExamTable.h"
#include "model/Candidate.h"
#include "model/Globals.h"
#include "model/MainWindowPort.h"
#include "model/ModelSets.h"
#include "model/OSCE.h"
#include "model/OSCEStation.h"
#include "model/OSCEStationDetail.h"
#include "reporting/FeedbackOptions.h"
#include "reporting/FeedbackStations.h"
#include "reporting/PercentileBands.h"
#include "reporting/ReportCand.h"
#include "reporting/ReportCandList.h"
#include "reporting/ReportInteraction.h"
#include "reporting/ReportStationChoice.h"
#include "reporting/StationScores.h"

namespace
{
    constexpr double KeyLeft = 0.5;
    constexpr double KeySentenceLeft = 0.7;
    // NaN compares unequal even to itself, so test for it with std::isnan and not with ==.
    constexpr float Missing = std::numeric_limits<float>::quiet_NaN();
    // Best band first, which is the order of the key's lines. KeyFits counts these four lines as a
    // literal 4, so a change here needs one there.
    constexpr TFeedbackBand KeyBands[] = {fbUpper, fbMiddle, fbLower, fbBottom};

    // The candidate table that the report's filters are set on; none without a connection.
    TtwDataset* CandidateTable()
    {
        TdmOSCECandData* data = TdmOSCECandData::Instance();
        return data != nullptr ? &data->dsCand() : nullptr;
    }

    // An empty text also switches filtering off, so the table then gives all its candidates.
    // Without a table nothing happens.
    void SetTableFilter(TtwDataset* table, const QString& filter)
    {
        if (table != nullptr) {
            table->SetFilter(filter);
            table->SetFiltered(!filter.isEmpty());
        }
    }

    // Two decimals, padded on the left to six characters: 7.5 becomes "7.50" after two spaces. A
    // missing score gives an empty cell and not a zero.
    QString Score(float value)
    {
        return std::isnan(value) ? QString() : QString::asprintf("%6.2f", static_cast<double>(value));
    }

    // The combined result is the first entry under ptTotal. Null means there are no scores for the
    // station or no such entry, and callers turn that into Missing.
    const TExaminerScores* CombinedEntry(const TStationScores* scores)
    {
        if (scores == nullptr) {
            return nullptr;
        }
        const auto& entries = scores->fExaminerScores[static_cast<std::size_t>(ptTotal)];
        return entries.empty() ? nullptr : entries.front().get();
    }

    // A topic index outside the list, or a slot without an object, yields Missing, so callers
    // needn't check the range first.
    float TopicScore(const TTopicList& topics, int topic)
    {
        return topic >= 0 && topic < topics.Count() && topics.Objects(topic) != nullptr ? topics.Objects(topic)->fScore
                                                                                        : Missing;
    }
} // namespace

TPercentileFeedbackReport::TPercentileFeedbackReport(TOSCE* osce, TReportSystem* reportSystem, TGlobals& session)
    : TOSCEReport(osce, reportSystem, session)
{}

TPercentileFeedbackReport::~TPercentileFeedbackReport()
{
    FreeCandList(fCompareList);
}

void TPercentileFeedbackReport::SetReportCandsFilter(const QString& value)
{
    fReportCandsFilter = value;
}

void TPercentileFeedbackReport::SetCompareCandsFilter(const QString& value)
{
    fCompareCandsFilter = value;
}

void TPercentileFeedbackReport::SetShowName(bool value)
{
    fShowName = value;
}

QString TPercentileFeedbackReport::DefaultTitle() const
{
    return fSession.ExamSettings().CandLabel + QStringLiteral(" Percentile Feedback");
}

QString TPercentileFeedbackReport::Purpose() const
{
    return QStringLiteral("TPercentileFeedbackReport");
}

// False makes ScoreLists finish once both lists are scored; an override that answers true adds
// CalculateStatistics as its last step.
bool TPercentileFeedbackReport::RunsStatistics() const
{
    return false;
}

// Before BeforePrint has read the options, and again after the run, this gives a default set. A
// reference to the run's own options ends with the run, so don't keep it longer.
const TFeedbackOptions& TPercentileFeedbackReport::FeedbackOptions() const
{
    static const TFeedbackOptions defaults;
    return FFeedbackOptions ? *FFeedbackOptions : defaults;
}

void TPercentileFeedbackReport::BeforePrint(TReportCanvas& canvas)
{
    // The Shift key is read on each call, while the options below are loaded only when none are
    // held. DoExecute drops them at the end, so the next run reads them afresh.
    TOSCEReport::BeforePrint(canvas);
    fTextPerformance = ReportInteraction().ShiftKeyHeld();
    // The print set-up was confirmed: the options are read once for the run, and their title is the report's.
    if (!FFeedbackOptions) {
        FFeedbackOptions = std::make_unique<TFeedbackOptions>(
            TFeedbackOptions::FromSession(fSession.AppIni(), fSession.ExamSettings()));
        fTitle = FFeedbackOptions->Title;
    }
}

// Both lists come from the same table, so each filter must be set before its list is loaded. The
// first failing step ends the method with the table still filtered; DoExecute's guard puts the
// filter back.
bool TPercentileFeedbackReport::ScoreLists()
{
    TtwDataset* table = CandidateTable();
    SetTableFilter(table, fReportCandsFilter);
    if (!SetupScoring() || !LoadCandidateList(fCandList, false) || !CalculateScores(fCandList.get(), false)) {
        return false;
    }
    SetTableFilter(table, fCompareCandsFilter);
    if (!SetupScoring() || !LoadCandidateList(fCompareList, false) || !CalculateScores(fCompareList.get(), false)) {
        return false;
    }
    return !RunsStatistics() || CalculateStatistics();
}

void TPercentileFeedbackReport::DoExecute()
{
    fTitle = DefaultTitle();
    fChosenStation = -1;
    TtwDataset* table = CandidateTable();
    // The text is kept only if filtering was on. An empty text makes SetTableFilter switch
    // filtering off again at the end.
    const QString keptFilter = table != nullptr && table->Filtered() ? table->Filter() : QString();
    // The candidate table is the user's again on every path, as are the lists freed.
    const auto restore = qScopeGuard([this, table, keptFilter] {
        FreeCandList(fCandList);
        FreeCandList(fCompareList);
        fLocalStationList.clear();
        // Reads the list again, which a lost connection refuses: the report's own error says so.
        DropErrorsOf([table, &keptFilter] { SetTableFilter(table, keptFilter); });
    });
    // The order matters: the station choice needs the loaded station list, and scoring both lists
    // comes last, so a run that ends at the choice never scores. The guard above cleans up after
    // each of these exits.
    if (fOSCE == nullptr || !LoadStationList()
        || !ChooseReportStation(*fOSCE, fLocalStationList, QStringLiteral("Print ") + fTitle, Purpose(), fChosenStation)
        || !ScoreLists()) {
        return;
    }
    // Only the reported candidates are sorted. The comparison list is just counted through, so its
    // order has no effect on the bands.
    if (fSortOrder != cstNone) {
        fCandList->fSortType = fSortOrder;
        fCandList->Sort();
    }
    // The divisor of the percentages. It must count by the same test, fAttended, as the group
    // built in PercentileBandText, or the counts would no longer add up to it.
    fCandCount = 0;
    for (const TReportCand* candidate : fCompareList->Items()) {
        if (candidate->fAttended) {
            ++fCandCount;
        }
    }
    // Options are held only once BeforePrint has run, so a run that ends before it leaves the
    // status text alone. This guard runs before the one above, while the lists still exist.
    const auto complete = qScopeGuard([this] {
        if (FFeedbackOptions) {
            FFeedbackOptions.reset();
            MainWindowPort().SetStatus(QStringLiteral("Report Complete"));
        }
    });
    PrintReport({.AllowOrientationChange = true, .PerCandidate = true});
}

bool TPercentileFeedbackReport::BeforeCandidatePrint(TReportCand& candidate)
{
    MainWindowPort().SetStatus(QStringLiteral("Printing report for ") + fSession.ExamSettings().CandLabel
                               + QLatin1Char(' ') + candidate.fCand->fCandNo);
    return true;
}

void TPercentileFeedbackReport::Print(TReportCanvas& canvas)
{
    // Reset on each call, so that a new document doesn't open with a page break before its first
    // candidate.
    fFirstCand = true;
    for (const TReportCand* candidate : PrintedCandidates()) {
        PrintCandidate(canvas, *candidate);
    }
}

// Negative indexes widen the scope: (-1, -1) is the total, (-1, 2) topic 2 over all stations, (4,
// -1) the combined score of station 4 and (4, 2) topic 2 within station 4.
float TPercentileFeedbackReport::CandidateValue(const TReportCand& candidate, int station, int topic)
{
    if (station < 0) {
        return topic < 0 ? candidate.fTotalScore : TopicScore(candidate.fTopics, topic);
    }
    const TStationScores* scores = candidate.StationScores(station);
    if (topic >= 0) {
        return scores != nullptr ? TopicScore(scores->fTopics, topic) : Missing;
    }
    const TExaminerScores* combined = CombinedEntry(scores);
    return combined != nullptr ? combined->fScore : Missing;
}

// Compares like with like: the same station and topic are read for the candidate and for each
// attending member of the group. With 12 below and 1 equal among 50, (12 + 0.5) / 50 is 25 per
// cent, the lower band; 13 below and 1 equal give 27, the middle band. An empty group gives no
// percentage and so an empty text.
QString TPercentileFeedbackReport::PercentileBandText(const TReportCand& candidate, int station, int topic) const
{
    std::vector<float> group;
    if (fCompareList) {
        for (const TReportCand* other : fCompareList->Items()) {
            if (other->fAttended) {
                group.push_back(CandidateValue(*other, station, topic));
            }
        }
    }
    const TPercentileCounts counts = CountPercentile(CandidateValue(candidate, station, topic), group);
    if (fTextPerformance) {
        return PercentileCountsText(counts);
    }
    const std::optional<TFeedbackBand> band = PercentileBand(Percentile(counts, fCandCount));
    return band ? FeedbackBandSymbol(*band) : QString();
}

void TPercentileFeedbackReport::PrintBandTab(TReportCanvas& canvas, const QString& text) const
{
    // The band symbols need their own font, while counts print in the font already set. The same
    // flag chose the text in PercentileBandText, so text and font agree.
    if (!fTextPerformance) {
        canvas.SetFont(FeedbackBandFont(), 12);
    }
    canvas.PrintTab(text);
    canvas.SetFont(DefaultReportFont, 12);
}

// Moves down to a fixed distance from the foot of the page, so the next block starts at the same
// height for each candidate. If fewer lines are left already, it prints nothing and starts no new
// page.
void TPercentileFeedbackReport::SkipToLinesLeft(TReportCanvas& canvas, int lines)
{
    while (canvas.LinesLeft() > lines) {
        canvas.NewLine();
    }
}

// Takes one line per header line, band and description line; KeyFits relies on that sum.
void TPercentileFeedbackReport::PrintKey(TReportCanvas& canvas) const
{
    const TFeedbackOptions& options = FeedbackOptions();
    for (const QString& line : options.HeaderLines) {
        canvas.PrintLeft(line, KeyLeft);
        canvas.NewLine();
    }
    for (const TFeedbackBand band : KeyBands) {
        canvas.SetFont(FeedbackBandFont(), 12);
        canvas.PrintLeft(FeedbackBandSymbol(band), KeyLeft);
        canvas.SetFont(DefaultReportFont, 12);
        canvas.PrintLeft(options.BandText(band), KeySentenceLeft);
        canvas.NewLine();
    }
    for (const QString& line : options.DescriptionLines) {
        canvas.PrintLeft(line, KeyLeft);
        canvas.NewLine();
    }
}

bool TPercentileFeedbackReport::KeyFits(const TReportCanvas& canvas, int extraLines) const
{
    const TFeedbackOptions& options = FeedbackOptions();
    // With 3 header lines, 2 description lines and 5 extra lines the sum is 3 + 2 + 4 + 5 = 14, so
    // 14 lines left are just enough.
    return options.HeaderLines.size() + options.DescriptionLines.size() + 4 + extraLines <= canvas.LinesLeft();
}

void TPercentileFeedbackReport::PrintCandidateHeading(TReportCanvas& canvas, const TReportCand& candidate) const
{
    // Shade, pen, tabs and font are set anew, so nothing carries over from the table of the
    // previous page.
    canvas.SetTabShade(0);
    canvas.SetPen(TCanvasPen {qRgb(0, 0, 0), cpsSolid});
    canvas.ClearTabs();
    canvas.SetFont(DefaultReportFont, 12);
    canvas.SetBold(true);
    canvas.NewLine();
    canvas.NewLine();
    QString heading = FeedbackOptions().Candidate + QLatin1Char(' ') + candidate.fCand->fCandNo;
    if (const QString name = PrintedPersonText(candidate.fCand->fCandName); fShowName && !name.isEmpty()) {
        heading += QStringLiteral(" - ") + name;
    }
    canvas.PrintLeft(heading, KeyLeft);
    canvas.NewLine();
    canvas.SetBold(false);
    canvas.NewLine();
}

void TPercentileFeedbackReport::PrintCandidate(TReportCanvas& canvas, const TReportCand& candidate)
{
    if (!fFirstCand) {
        canvas.NewPage();
    }
    fFirstCand = false;
    const TFeedbackOptions& options = FeedbackOptions();
    const int stations = static_cast<int>(fStationList.size());
    const int headerLines = static_cast<int>(options.HeaderLines.size());
    PrintCandidateHeading(canvas, candidate);
    // With 2 header lines and 10 stations this stops at 42 lines left, which leaves room for the
    // key and the table.
    SkipToLinesLeft(canvas, headerLines + stations + 30);
    // A negative position means the performance column isn't shown; the key explains that column's
    // symbols, so it is then left out too.
    const bool performance = options.Column(fcPerformance).Position >= 0;
    if (!options.KeyBelow && performance) {
        PrintKey(canvas);
        SkipToLinesLeft(canvas, stations + 18);
    }
    canvas.NewLine();
    PrintStationRows(canvas, candidate);
    canvas.NewLine();
    if (options.KeyBelow && performance) {
        SkipToLinesLeft(canvas, headerLines + 20);
        PrintKey(canvas);
    }
    canvas.NewLine();
}

// The tabs, the header row, the station rows and the total row must agree on number and order of
// cells. The rows follow the shown list, so a new column kind needs a cell in both switches.
void TPercentileFeedbackReport::PrintStationRows(TReportCanvas& canvas, const TReportCand& candidate)
{
    const TFeedbackOptions& options = FeedbackOptions();
    const TFeedbackColumns kinds = options.FeedbackColumns();
    const TFeedbackHeaders headers = options.FeedbackHeaders();
    // The 0.5 matches KeyLeft, where the first column starts, so the table ends at the right
    // margin.
    const double width = canvas.PageWidth() - canvas.LeftMargin() - canvas.RightMargin() - 0.5;
    canvas.ClearTabs();
    double x = KeyLeft;
    std::vector<TFeedbackColumn> shown;
    for (std::size_t position = 0; position < kinds.size(); ++position) {
        const TFeedbackColumn kind = kinds[position];
        if (kind == fcNone) {
            continue;
        }
        // A column gets its share of the grid: with a usable width of 6, one set to a quarter of
        // GridWidth becomes 1.5 wide.
        const double columnWidth = width * options.Column(kind).Width / TFeedbackOptions::GridWidth;
        if (kind == fcStation) {
            canvas.SetTab(x, pjLeft, columnWidth, 0.05, bxAll);
        } else {
            canvas.SetTab(x, pjCenter, columnWidth, 0.01, bxAll);
        }
        x += columnWidth;
        shown.push_back(kind);
    }
    canvas.SetFont(DefaultReportFont, 12);
    canvas.SetBold(true);
    for (std::size_t position = 0; position < kinds.size(); ++position) {
        if (kinds[position] != fcNone) {
            canvas.PrintTab(headers[position]);
        }
    }
    canvas.NewLine();
    canvas.SetBold(false);

    float maxSum = 0;
    int rows = 0;
    for (std::size_t index = 0; index < fStationList.size(); ++index) {
        const TStationScores& definition = *fStationList[index];
        // A definition without a station gets ossNone and is skipped by the style test below.
        const TOSCEStnStyle style = definition.fStation ? definition.fStation->StationDetail().fStnStyle : ossNone;
        if (!IsFeedbackStation(definition, fScoreSelection.fIncludeTest, fChosenStation)
            || (style != ossWritten && style != ossInteractive && style != ossRolePlay)) {
            continue;
        }
        // The position in fStationList is also the candidate's station index, so skipped stations
        // must not shift it.
        const TExaminerScores* combined = CombinedEntry(candidate.StationScores(static_cast<int>(index)));
        const float score = combined != nullptr ? combined->fScore : Missing;
        // On the count axis the maximum is the station's number of questions, known even without a
        // candidate entry; on the other axes it comes from the candidate's combined entry.
        const float maximum = fScoreSelection.fScoreAxis == saCount
                                  ? static_cast<float>(definition.GetMaxQuestionCount())
                                  : (combined != nullptr ? combined->fMaxScore : Missing);
        if (!std::isnan(maximum)) {
            maxSum += maximum;
        }
        ++rows;
        for (const TFeedbackColumn kind : shown) {
            switch (kind) {
            case fcYourScore:
                canvas.PrintTab(Score(score));
                break;
            case fcMaxScore:
                canvas.PrintTab(Score(maximum));
                break;
            case fcPassMark:
                canvas.PrintTab(Score(definition.fPassMark));
                break;
            case fcPerformance:
                PrintBandTab(canvas, PercentileBandText(candidate, static_cast<int>(index), -1));
                break;
            case fcStation:
                canvas.PrintTab(definition.fStation ? definition.fStation->Header().fTitle : QString());
                break;
            case fcResult:
                canvas.PrintTab(definition.fPassMark > score ? QStringLiteral("Fail") : QStringLiteral("Pass"));
                break;
            case fcObjectives:
                canvas.PrintTab(
                    definition.fStation ? definition.fStation->GetItemObjectives(
                        TPersonTypes {ptCandidate, ptExaminer, ptRolePlayer}, std::max(options.ObjectiveLetters, 0))
                                        : QString());
                break;
            case fcNone:
                break;
            }
        }
        canvas.NewLine();
    }

    // One chosen station has no total to show.
    if (fChosenStation != -1 || !options.ShowTotal) {
        return;
    }
    canvas.SetBold(true);
    QString passMark;
    // The overall pass mark is the score beside the first grade named "pass" in any letter case;
    // without such a grade the cell stays empty.
    if (fOSCE != nullptr) {
        for (qsizetype grade = 0; grade < fOSCE->fOSCEGradeText.size(); ++grade) {
            if (fOSCE->fOSCEGradeText[grade].toUpper() == QStringLiteral("PASS")) {
                passMark = fOSCE->fOSCEGradeScore.value(grade);
                break;
            }
        }
    }
    const TScoreAxis axis = fScoreSelection.fScoreAxis;
    // Percentages are averaged, not added: three stations with a maximum of 100 give 300 / 3 =
    // 100. On the other axes the sum stands.
    if ((axis == saPercent || axis == saCappedPercent) && rows > 1) {
        maxSum /= static_cast<float>(rows);
    }
    for (const TFeedbackColumn kind : shown) {
        switch (kind) {
        case fcYourScore:
            canvas.PrintTab(Score(candidate.fTotalScore));
            break;
        case fcMaxScore:
            canvas.PrintTab(Score(maxSum));
            break;
        case fcPassMark:
            canvas.PrintTab(passMark);
            break;
        case fcPerformance:
            PrintBandTab(canvas, PercentileBandText(candidate, -1, -1));
            break;
        case fcStation:
            canvas.PrintTab(QStringLiteral("TOTAL"));
            break;
        case fcResult:
            canvas.PrintTab(candidate.fTotalGrade);
            break;
        case fcObjectives:
        case fcNone:
            // An empty cell still takes up its tab, which keeps the later columns in place.
            canvas.PrintTab();
            break;
        }
    }
    canvas.NewLine();
    canvas.SetBold(false);
}
